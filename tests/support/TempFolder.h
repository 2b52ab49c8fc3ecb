#pragma once
// A test fixture with a fresh temporary folder per test.

#include "platform/rtl/Types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// A fresh temporary folder per test (its canonical path, without a trailing delimiter), removed afterwards.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        AnsiString pattern = std::filesystem::temp_directory_path().string() + "/zv-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = std::filesystem::canonical(pattern).string();
    }
    void TearDown() override
    {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    AnsiString Path(const AnsiString& name) const { return folder + "/" + name; }
    static void MakeFile(const AnsiString& name, const AnsiString& bytes)
    {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static AnsiString FileBytes(const AnsiString& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    AnsiString folder;
};
