#pragma once
// The fixture of the extended controls' tests: the user-interface fixture with a temporary folder.

#include "platform/rtl/Numbers.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/TempFolder.h"

class ExtendedTest : public UiTest {
protected:
    // Text in the built-in font with fixed metrics; dithering repeats from one seed.
    ExtendedTest()
    {
        UseBuiltinFontOnly(true);
        RandSeed = 1;
    }
    ~ExtendedTest() override { UseBuiltinFontOnly(false); }

    AnsiString Path(const AnsiString& name) const { return temp_.Path(name); }
    // A new form, shown.
    TForm* ShownForm(Integer ClientWidth = 300, Integer ClientHeight = 200)
    {
        TForm* form = NewForm(ClientWidth, ClientHeight);
        form->Show();
        Pump();
        return form;
    }
    static void MakeFile(const AnsiString& name, const AnsiString& bytes) { MakeTestFile(name, bytes); }
    static AnsiString FileBytes(const AnsiString& name) { return TestFileBytes(name); }

private:
    TTempFolder temp_;
};
