#pragma once
// The fixture of the language tests: a temporary folder for language files, a fresh manager, and the
// stand-in window read from its description.

#include "i18n/LanguageManager.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/models/MenuModel.h"
#include "tests/i18n/StandIns.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

inline constexpr const char* Bom = "\xEF\xBB\xBF";

// The stand-in window (Form1, or Dialog1 of the dialog class): a caption, a button with a handler, a memo,
// a label, a menu item, a grid and a storage component; extra lines go before its end.
inline AnsiString StandInDescription(const AnsiString& Class = "TStandInForm", const AnsiString& Extra = "")
{
    const AnsiString name = Class == "TStandInDialog" ? "Dialog1" : "Form1";
    return "object " + name + ": " + Class + "\n"
           "  Caption = 'Built in'\n"
           "  object Button1: TButton\n"
           "    Caption = 'Connect'\n"
           "    OnClick = ButtonClick\n"
           "  end\n"
           "  object Memo1: TMemo\n"
           "    Lines.Strings = ('one' 'two')\n"
           "  end\n"
           "  object Label1: TLabel\n"
           "    Caption = 'Label'\n"
           "  end\n"
           "  object mnuSave: TMenuItem\n"
           "    Caption = 'Save'\n"
           "  end\n"
           "  object Grid1: TStandInGrid\n"
           "  end\n"
           "  object QxAppIniFileStorage1: TStandInStorage\n"
           "    FileName = 'settings.ini'\n"
           "  end\n" +
           Extra + "end\n";
}

class I18nTest : public UiTest {
protected:
    I18nTest() { manager.SetFolder(folder.Path()); }

    // Writes a file below the temporary folder, making its folders.
    void Write(const AnsiString& Name, const AnsiString& Bytes) const
    {
        const std::filesystem::path path = folder.Path(Name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << Bytes;
    }
    // A language file of the code with its name and the given sections.
    void WriteLanguage(const AnsiString& Name, const AnsiString& LanguageName, const AnsiString& Sections) const
    {
        Write(Name, AnsiString(Bom) + "[precision language file]\nlanguagename=" + LanguageName + "\n" + Sections);
    }
    // The stand-in window of the class, read from its description.
    template <class T = TStandInForm>
    T* NewWindow(const AnsiString& Class = "TStandInForm", const AnsiString& Extra = "")
    {
        auto* form = new T(Application);
        windows_.emplace_back(form);
        ReadFormDescription(form, StandInDescription(Class, Extra), "form.txt");
        return form;
    }
    // The value of key in the manager's properties; "-" when there is none.
    AnsiString Property(const AnsiString& Key) const
    {
        Integer index = 0;
        return manager.Properties()->Find(Key, index) ? manager.Properties()->ValueAt(index) : AnsiString("-");
    }
    AnsiString Name(const AnsiString& Path) const { return Path.substr(folder.Path().size() + 1); }

    TTempFolder folder;
    TLanguageManager manager;

private:
    struct TFree {
        void operator()(TForm* Form) const { Form->Free(); }
    };
    std::vector<std::unique_ptr<TForm, TFree>> windows_;
};
