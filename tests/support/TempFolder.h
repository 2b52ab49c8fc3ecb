#pragma once
// A fresh temporary folder, and a test fixture with one per test.

#include "platform/rtl/Types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// A fresh temporary folder (its canonical path, without a trailing delimiter), removed with the object.
class TTempFolder {
public:
    TTempFolder()
    {
        AnsiString pattern = std::filesystem::temp_directory_path().string() + "/zv-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder: " + pattern);
        path_ = std::filesystem::canonical(pattern).string();
    }
    ~TTempFolder() { std::filesystem::remove_all(path_); }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const AnsiString& Path() const { return path_; }
    AnsiString Path(const AnsiString& name) const { return path_ + "/" + name; }

private:
    AnsiString path_;
};

inline void MakeTestFile(const AnsiString& name, const AnsiString& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

inline AnsiString TestFileBytes(const AnsiString& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A test with a fresh temporary folder, removed afterwards.
class TempFolderTest : public testing::Test {
protected:
    AnsiString Path(const AnsiString& name) const { return temp_.Path(name); }
    static void MakeFile(const AnsiString& name, const AnsiString& bytes) { MakeTestFile(name, bytes); }
    static AnsiString FileBytes(const AnsiString& name) { return TestFileBytes(name); }

private:
    TTempFolder temp_;

protected:
    const AnsiString folder = temp_.Path();
};
