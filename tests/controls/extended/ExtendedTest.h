#pragma once
// The fixture of the extended controls' tests: the user-interface fixture with a temporary folder.

#include "tests/platform/ui/UiTest.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <sstream>

class ExtendedTest : public UiTest {
protected:
    AnsiString Path(const AnsiString& name) const { return temp_.Path(name); }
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

private:
    TTempFolder temp_;
};
