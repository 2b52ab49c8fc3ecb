/*
 * Checks how the user's locale variables are turned into a TFormatSettings and how UserLocaleName
 * picks a locale name from them. The fixture compiles two locales once for the suite, takes the
 * locale variables out of the environment before a test and puts them back after it. In between, a
 * test sets the variables it needs and only then calls FromUserLocale, which reads the environment
 * anew at each call. The invariant settings need no locale, so their test stands outside the
 * fixture.
 */
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

// The C library's newlocale keeps a copy of LOCPATH that it never frees; only these tests set LOCPATH.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this hook by its unmangled name, hence the C linkage. The pattern is
    // matched against the call stack of a leak, so leaks from elsewhere are still reported.
    return "leak:__argz_add_sep\n";
}

namespace {

// Compiles a few locales into a private folder (LOCPATH) from the sources of the package locales, so the
// tests do not depend on the machine's generated locales, and sets the locale variables for one test at a time.
// Without the sources the tests fail: they must not pass unseen.
class UserLocale : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("zv_locales_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        for (const char* name : {"de_DE", "en_US"}) {
            // The slash in the output path makes localedef write a folder there instead of adding
            // to the system's locale archive. Its output is thrown away, so the exit status is the
            // only sign of failure.
            const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " + folder_.string() + "/" +
                                        name + ".UTF-8 >/dev/null 2>&1";
            compiled_ &= std::system(command.c_str()) == 0;
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(compiled_) << "cannot compile the locales de_DE and en_US (scripts/setup installs locales)";
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The text is copied before unsetenv can invalidate the pointer. Only variables that
            // were set get an entry, which lets TearDown tell an unset variable from an empty one.
            if (value != nullptr) saved_[name] = value;
            unsetenv(name);
        }
        // This must follow the loop, which also clears LOCPATH.
        setenv("LOCPATH", folder_.c_str(), 1);
    }

    void TearDown() override
    {
        for (const char* name : kVariables) {
            // Clearing first removes a value that the test set for a variable the user did not
            // have.
            unsetenv(name);
            if (saved_.count(name) != 0) setenv(name, saved_[name].c_str(), 1);
        }
    }

    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LC_MONETARY", "LC_TIME", "LC_MESSAGES", "LANG", "LOCPATH"};
    static inline std::filesystem::path folder_;
    static inline bool compiled_ = true;
    std::map<std::string, std::string> saved_;
};

}  // namespace

TEST_F(UserLocale, GermanNumbersDatesAndCurrency)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    const TFormatSettings s = TFormatSettings::FromUserLocale();
    EXPECT_EQ(s.DecimalSeparator, ',');
    EXPECT_EQ(s.ThousandSeparator, '.');
    EXPECT_EQ(s.ListSeparator, ';');
    EXPECT_EQ(s.DateSeparator, '.');
    // The format text holds slashes while the separator field holds a dot: the two are separate
    // values and need separate checks.
    EXPECT_EQ(s.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(s.LongDateFormat, "dddd dd mmmm yyyy");
    EXPECT_EQ(s.TimeSeparator, ':');
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
    // Month names count from 0, so index 2 is March; day names start with Sunday at 0 and end with
    // Saturday at 6.
    EXPECT_EQ(s.LongMonthNames[2], "M\xC3\xA4rz");
    EXPECT_EQ(s.ShortDayNames[0], "So");
    EXPECT_EQ(s.LongDayNames[6], "Samstag");
    EXPECT_EQ(s.CurrencyString, "\xE2\x82\xAC");
    EXPECT_EQ(s.CurrencyFormat, 3);  // "1 €"
    EXPECT_EQ(s.NegCurrFormat, 8);   // "-1 €"
    EXPECT_EQ(s.CurrencyDecimals, 2);
    EXPECT_EQ(s.TimeAMString, "AM");  // the locale has none
}

TEST_F(UserLocale, CategoriesAreReadSeparatelyAndLcAllWins)
{
    setenv("LANG", "en_US.UTF-8", 1);
    // LC_NUMERIC takes precedence over LANG for numbers alone: the decimal separator turns German
    // while dates, times and currency stay American.
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    TFormatSettings s = TFormatSettings::FromUserLocale();
    EXPECT_EQ(s.DecimalSeparator, ',');
    EXPECT_EQ(s.ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss ampm");
    EXPECT_EQ(s.ShortTimeFormat, "hh:nn ampm");
    EXPECT_EQ(s.CurrencyFormat, 0);
    EXPECT_EQ(s.NegCurrFormat, 1);  // "-$1"

    // LC_NUMERIC still names the German locale here, so a decimal point proves that LC_ALL
    // overrides it.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    s = TFormatSettings::FromUserLocale();
    EXPECT_EQ(s.DecimalSeparator, '.');
    EXPECT_EQ(s.ThousandSeparator, ',');
}

TEST_F(UserLocale, MissingOrPlainLocaleGivesInvariantAndProcessLocaleIsUntouched)
{
    // A null locale only queries. The result is copied because a later setlocale call may
    // overwrite the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const TFormatSettings invariant = TFormatSettings::Invariant();
    for (const char* name : {"xx_YY.UTF-8", "C", "POSIX", "C.UTF-8", ""}) {
        setenv("LANG", name, 1);
        const TFormatSettings s = TFormatSettings::FromUserLocale();
        EXPECT_EQ(s.DecimalSeparator, invariant.DecimalSeparator) << name;
        EXPECT_EQ(s.ShortDateFormat, invariant.ShortDateFormat) << name;
        EXPECT_EQ(s.CurrencyString, invariant.CurrencyString) << name;
        EXPECT_EQ(s.LongMonthNames, invariant.LongMonthNames) << name;
    }
    // This locale can be loaded, so the call does real work; its result is dropped because only
    // the effect on the process locale matters.
    setenv("LANG", "de_DE.UTF-8", 1);
    TFormatSettings::FromUserLocale();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST_F(UserLocale, LocaleNameOfACategory)
{
    // LC_ALL goes before the category's own variable, and that before LANG: with km_KH,
    // nb_NO.UTF-8 and de_DE.UTF-8 set, the answer is km_KH. Neither km_KH nor nb_NO is compiled by
    // the fixture, so the name is returned without the locale having to exist.
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* name;
    } cases[] = {
        {"", "", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"", "nb_NO.UTF-8", "de_DE.UTF-8", "nb_NO.UTF-8"},
        {"km_KH", "nb_NO.UTF-8", "de_DE.UTF-8", "km_KH"},
        {"", "", "", ""},
        {"", "", "C", ""},
        {"", "", "C.UTF-8", ""},
        {"POSIX", "", "de_DE.UTF-8", ""},  // the first one set counts, even the plain C locale
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_MESSAGES", c.lcMessages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(UserLocaleName("LC_MESSAGES"), c.name) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
}

TEST(FormatSettings, InvariantUsesADecimalPoint)
{
    const TFormatSettings s = TFormatSettings::Invariant();
    EXPECT_EQ(s.DecimalSeparator, '.');
    EXPECT_EQ(s.ThousandSeparator, ',');
    EXPECT_EQ(s.ShortDateFormat, "dd/mm/yyyy");
    // Comparing addresses shows that both calls refer to one shared object, not to equal copies.
    EXPECT_EQ(&FormatSettings(), &FormatSettings());
}
