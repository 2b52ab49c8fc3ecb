#include "i18n/LanguageController.h"
#include "i18n/LanguageFiles.h"
#include "platform/classes/FormParser.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "tests/i18n/I18nTest.h"
#include "tests/support/SourceLanguageFiles.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

const AnsiString Langs = ZV_SOURCE_DIR "/Langs/";
const AnsiString Forms = ZV_SOURCE_DIR "/app/forms";

using TKeys = std::set<AnsiString>;

// Every "SECTION.NAME" of a file, upper case.
TKeys KeysOf(TCustomIniFile& File)
{
    TKeys keys;
    TStringList sections, lines;
    File.ReadSections(&sections);
    for (Integer s = 0; s < sections.Count(); ++s) {
        File.ReadSectionValues(sections[s], &lines);
        for (Integer i = 0; i < lines.Count(); ++i) keys.insert(AnsiUpperCase(sections[s] + "." + lines.Names(i)));
    }
    return keys;
}

// Keys that would overwrite what the user or the program has put there: texts of edits and switches, and
// labels that show the machine's state.
bool SetsState(const AnsiString& Key)
{
    const bool text = Key.ends_with(".TEXT") && !Key.ends_with(".ITEMS.TEXT") && !Key.ends_with(".LINES.TEXT") &&
                      !Key.ends_with(".TABS.TEXT");
    return text || Key.find(".LABELSTATUS1.") != AnsiString::npos || Key.find(".LBLPROBEVAL.") != AnsiString::npos;
}

// The class of every window the program describes.
std::vector<AnsiString> DescribedWindows()
{
    std::vector<AnsiString> classes;
    for (const auto& entry : std::filesystem::directory_iterator(Forms)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const AnsiString text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        classes.push_back(ParseFormDescription(text, entry.path().string()).ClassName);
    }
    return classes;
}

class ShippedLanguages : public I18nTest {
};

TEST_F(ShippedLanguages, EnglishAndGermanHaveTheSameKeys)
{
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {{"Zentavor.en.lng", "English"}, {"Zentavor.de.lng", "Deutsch"}};
    std::vector<TKeys> keys;
    for (const Case& c : cases) {
        const AnsiString fileName = Langs + c.file;
        std::ifstream in(fileName, std::ios::binary);
        char mark[3] = {};
        in.read(mark, 3);
        EXPECT_EQ(AnsiString(mark, 3), Bom) << c.file;
        auto file = OpenLanguageFile(fileName);
        EXPECT_EQ(file->ReadString(LanguageFileSection, "languagename", ""), c.name);
        keys.push_back(KeysOf(*file));
        for (const AnsiString& key : keys.back()) EXPECT_FALSE(SetsState(key)) << c.file << ": " << key;
    }
    EXPECT_EQ(keys[0], keys[1]);
}

TEST_F(ShippedLanguages, TestsLoadEnglishFromTheSourceTree)
{
    UseSourceLanguageFiles();
    EXPECT_EQ(LanguageManager()->LanguageName(), "English");
    EXPECT_EQ(LanguageManager()->LastError(), "");
    EXPECT_EQ(LanguageManager()->ActiveFiles()->Text(), Langs + "Zentavor.en.lng\n");
}

// Every window that the program describes has its section in both files and its language controller, and
// a fresh one is translated into each language without a failing key.
TEST_F(ShippedLanguages, EveryWindowHasItsSectionAndTranslatesCleanly)
{
    if (!std::filesystem::exists(Forms)) GTEST_SKIP() << "no window descriptions yet";
    // The windows' own controllers use the program's manager.
    UseSourceLanguageFiles();
    manager.SetFolder(Langs);
    for (const AnsiString& className : DescribedWindows()) {
        for (const char* file : {"Zentavor.en.lng", "Zentavor.de.lng"}) {
            EXPECT_TRUE(OpenLanguageFile(Langs + file)->SectionExists(className)) << file << " lacks " << className;
        }
        TClass windowClass = GetClass(className);
        ASSERT_NE(windowClass, nullptr) << className << ": link the window's library into test_i18n";
        for (const char* code : {"en", "de"}) {
            manager.SetLanguageCode(code);
            TCustomForm* window = Application->CreateForm(windowClass);
            EXPECT_TRUE(manager.TranslateComponent(window)) << className << " " << code << manager.LastError();
            EXPECT_NE(dynamic_cast<TplsController*>(window->FindComponent("plsController1")), nullptr) << className;
            window->Free();
        }
    }
}

// A window's shown texts (captions, hints and attached labels' captions) that hold a letter, by key as the
// language files name them ("SELF.CAPTION", "BTNSTART.HINT"), each with its text.
std::map<AnsiString, AnsiString> ShownTexts(TComponent* Window)
{
    std::map<AnsiString, AnsiString> texts;
    const auto collect = [&](TComponent* Component, const AnsiString& Name) {
        for (const char* property : {"Caption", "Hint", "LabelCaption"}) {
            PPropInfo prop = GetPropInfo(Component, property);
            if (!prop) continue;
            AnsiString text;
            if (prop->PropType->Kind == tkLString) text = GetStrProp(Component, prop);
            if (prop->PropType->Kind == tkWString) text = UTF8Encode(GetWideStrProp(Component, prop));
            const bool words = std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(Byte(c)); });
            if (words) texts[AnsiUpperCase(Name + "." + property)] = text;
        }
    };
    collect(Window, "self");
    for (Integer i = 0; i < Window->ComponentCount(); ++i) {
        TComponent* component = Window->Components(i);
        if (!component->Name().empty()) collect(component, component->Name());
    }
    return texts;
}

// Texts the program writes itself: the program's name and version, the console's connect button, start switch
// and line counts, the version check's reason to be off, the machine's state, stored calibration values, the
// system's facts; and the job builder's chosen tool position, an item of its list.
bool ProgramText(const AnsiString& ClassName, const AnsiString& Key)
{
    static const std::set<AnsiString> keys = {
        "TFORM1.SELF.CAPTION",         "TFORM1.BTNCOMCONNECT.CAPTION",    "TFORM1.LABEL6.CAPTION",
        "TFORM1.LABELSTATUS1.CAPTION", "TFORM1.LBLPROBEVAL.CAPTION",
        "TFORM1.LBLCALX.CAPTION",      "TFORM1.LBLCALY.CAPTION",          "TFORMINFO.LABELPROGRAM.CAPTION",
        "TFORMINFO.LABELVERSION.CAPTION", "TFORMINFO.LABELSYSTEM.CAPTION", "TFORMINFO.LABELTEMPFILE.CAPTION",
        "TFORMEXCELLON.LABELLINESIN.CAPTION", "TFORMEXCELLON.LABELLINESOUT.CAPTION", "TFORM1.BTNSTART.CAPTION",
        "TFORM1.CHECKFORNEWVERSION1.HINT", "TFORMJOB.COMBOBOXTOOLPOSITION.CAPTION"};
    return keys.contains(AnsiUpperCase(ClassName) + "." + Key);
}

// Each window as the program makes it, in each language: every text it shows has an entry in that language's
// file, so that nothing stays in the language the window was described in.
TEST_F(ShippedLanguages, EveryShownTextHasAnEntryInBothFiles)
{
    UseSourceLanguageFiles();
    manager.SetFolder(Langs);
    for (const AnsiString& className : DescribedWindows()) {
        TClass windowClass = GetClass(className);
        ASSERT_NE(windowClass, nullptr) << className;
        for (const char* code : {"en", "de"}) {
            manager.SetLanguageCode(code);
            TCustomForm* window = Application->CreateForm(windowClass);
            for (const auto& [key, shown] : ShownTexts(window)) {
                if (ProgramText(className, key)) continue;
                Integer index = 0;
                EXPECT_TRUE(manager.Properties()->Find(AnsiUpperCase(className) + "." + key, index))
                    << code << ": " << className << "." << key << " shows \"" << shown << "\"";
            }
            window->Free();
        }
    }
}

}  // namespace
