/*
 * Checks how language files are found, ordered, filtered by base name and offered as languages,
 * and how the user's language code follows from the environment. The search tests call the free
 * functions with files that are mostly empty, since just their names count there, and compare
 * paths relative to the temporary folder. The list of languages goes through the fixture's
 * manager, which reads the name inside each file.
 */
#include "i18n/LanguageCodes.h"
#include "i18n/LanguageFiles.h"
#include "platform/rtl/Files.h"
#include "tests/i18n/I18nTest.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

class LanguageFiles : public I18nTest {
protected:
    std::vector<AnsiString> Names(const TStrings& Files) const
    {
        std::vector<AnsiString> names;
        // Name cuts off the length of the temporary folder's path, so each entry must lie below
        // that folder.
        for (Integer i = 0; i < Files.Count(); ++i) names.push_back(Name(Files[i]));
        return names;
    }
};

TEST_F(LanguageFiles, SubFoldersComeFirstDepthFirstThenLngLngzAndUserFiles)
{
    // Written out of order, so that the expected order must come from the search; the .bak file
    // checks that the ending has to match.
    for (const char* name : {"b.de.lngu", "b.de.lng", "a.de.lngz", "c.de.lng", "a.en.lng", "sub2/x.de.lng",
                             "sub1/deep/y.de.lng", "sub1/z.de.lng", "sub1/z.de.lngu", "a.de.lng.bak"}) {
        Write(name, "");
    }
    TStringList main, user;
    FindLanguageFiles(folder.Path(), &main, &user, true, "de");
    // The rule holds at each level: sub1/deep comes before sub1/z.de.lng. The .lngz file stands
    // last although its name sorts before b and c.
    EXPECT_EQ(Names(main), (std::vector<AnsiString>{"sub1/deep/y.de.lng", "sub1/z.de.lng", "sub2/x.de.lng", "b.de.lng",
                                                    "c.de.lng", "a.de.lngz"}));
    EXPECT_EQ(Names(user), (std::vector<AnsiString>{"sub1/z.de.lngu", "b.de.lngu"}));

    TStringList flatMain, flatUser, all, allUser;
    FindLanguageFiles(folder.Path(), &flatMain, &flatUser, false, "de");
    EXPECT_EQ(Names(flatMain), (std::vector<AnsiString>{"b.de.lng", "c.de.lng", "a.de.lngz"}));
    FindLanguageFiles(folder.Path(), &all, &allUser, false, "*");
    EXPECT_EQ(Names(all), (std::vector<AnsiString>{"a.en.lng", "b.de.lng", "c.de.lng", "a.de.lngz"}));
}

TEST_F(LanguageFiles, FileNamesRestrictTheBaseNames)
{
    TStringList files, fileNames;
    // These files are not on the disk; the filter works on the paths alone.
    for (const char* name : {"main.de.lng", "main2.de.lng", "other.de.lng", "Main.en.lngu", "main.lng"}) {
        files.Add(folder.Path(name));
    }
    FilterFileNames(&files, &fileNames);
    EXPECT_EQ(files.Count(), 5) << "no names: every file";
    fileNames.Add("main");
    FilterFileNames(&files, &fileNames);
    // The base name is compared without regard to case and as a whole, so main2 goes; main.lng
    // goes too, as it has no language code.
    EXPECT_EQ(Names(files), (std::vector<AnsiString>{"main.de.lng", "Main.en.lngu"}));
}

TEST_F(LanguageFiles, SearchPlaceFallsBackToTheFirstFolderWithFiles)
{
    const AnsiString program = GetProgramFolder();
    // The trailing delimiter has to go first, or ExtractFilePath would return the same folder:
    // /opt/app/bin/ becomes /opt/app/.
    const AnsiString prefix = ExtractFilePath(ExcludeTrailingPathDelimiter(program));
    const std::vector<AnsiString> fallbacks{program + "Langs", prefix + "share/zentavor/Langs", program};
    // An existing folder is taken alone, even though it holds no file yet.
    EXPECT_EQ(LanguageFolders(folder.Path()), std::vector<AnsiString>{folder.Path()});
    EXPECT_EQ(LanguageFolders(folder.Path("missing")), fallbacks);
    EXPECT_EQ(LanguageFolders(""), fallbacks);

    Write("one/x.en.lng", "");
    Write("two/y.de.lng", "");
    Write("three/z.de.lng", "");
    const std::vector<AnsiString> folders{folder.Path("one"), folder.Path("two"), folder.Path("three")};
    TStringList main, user;
    FindLanguageFilesAtSearchPlace(folders, &main, &user, false, "de");
    // Folder one has no German file and is passed over; the search ends at two, so three adds
    // nothing.
    EXPECT_EQ(Names(main), std::vector<AnsiString>{"two/y.de.lng"});
}

TEST_F(LanguageFiles, AvailableLanguagesByCodeWithTheirNames)
{
    WriteLanguage("a.de.lng", "Deutsch", "");
    WriteLanguage("b.de.lng", "German", "");
    WriteLanguage("a.en.lng", "English", "");
    WriteLanguage("a.fr.lngz", "Français", "");
    WriteLanguage("a.it.lngu", "Italiano", "");
    Write("a.nl.lng", "[precision language file]\n");  // no name: not listed
    TStringList languages;
    languages.Add("stale");
    EXPECT_TRUE(manager.GetAvailableLanguages(&languages));
    // The first file of a code gives the name, so German from b.de.lng is dropped. A user file
    // alone offers its language, a .lngz file does not, and the stale entry is cleared.
    EXPECT_EQ(languages.Text(), "de=Deutsch\nen=English\nit=Italiano\n");
    EXPECT_EQ(manager.LastError(), "");
}

TEST(UserLanguage, CodeOfTheLocaleAmongTheKnownCodes)
{
    TScopedEnvironment environment{"LC_ALL", "LC_MESSAGES", "LANG"};
    // Norwegian and Khmer show codes that differ from the locale's own; C and an unknown language
    // give an empty code.
    const std::pair<const char*, const char*> byLang[] = {
        {"de_DE.UTF-8", "de"}, {"C", ""}, {"nb_NO.UTF-8", "no"}, {"km_KH", "kh"}, {"zz_ZZ.UTF-8", ""},
    };
    for (const auto& [lang, code] : byLang) {
        setenv("LANG", lang, 1);
        EXPECT_EQ(UserLanguageCode(), code) << lang;
    }
    // Each variable set from here on outranks the ones before it, so the steps must keep this
    // order.
    setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    EXPECT_EQ(UserLanguageCode(), "it") << "messages before LANG";
    setenv("LC_ALL", "fr_FR", 1);
    EXPECT_EQ(UserLanguageCode(), "fr") << "LC_ALL before all";
}

}  // namespace
