#pragma once
// Helpers shared by the string list and stream tests.

#include "platform/rtl/Types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

// Runs Action and expects it to raise E with exactly Message.
template <class E>
void ExpectRaises(const std::function<void()>& action, const AnsiString& message)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

// A fresh temporary folder per test, removed afterwards.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zv_rtl_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    AnsiString Path(const char* name) const { return folder + "/" + name; }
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
