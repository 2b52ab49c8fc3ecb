/*
 * Checks the file routines: names as plain text first, then real files in a fresh folder per test.
 * Tests that depend on environment variables set them through an object that restores the old
 * value at the end of its block, so the order of these objects matters. Most failures are reported
 * by a return value, but an unsuitable hand-over folder throws.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test; dir_ is the folder with a trailing delimiter.
class Files : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The base goes first because dir_ is built from its folder.
        TempFolderTest::SetUp();
        dir_ = folder + "/";
    }

    // Creates the file in the test folder and returns its full name; the default content is one
    // byte long.
    AnsiString Make(const AnsiString& name, const AnsiString& bytes = "x") const
    {
        MakeFile(Path(name), bytes);
        return Path(name);
    }

    // Sorted, because the directory iterator promises no order.
    std::vector<AnsiString> Listing() const
    {
        std::vector<AnsiString> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    AnsiString dir_;
};

// Sets or removes an environment variable for the life of the object.
class TEnvironmentOverride {
public:
    TEnvironmentOverride(const char* name, const std::optional<AnsiString>& value) : name_(name)
    {
        // The old value is copied, since the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    // An empty old_ means the variable was not set before, so it is removed again.
    ~TEnvironmentOverride() { Apply(old_); }

private:
    void Apply(const std::optional<AnsiString>& value)
    {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<AnsiString> old_;
};

// Does not follow a symbolic link. The mask drops the file type and keeps the permission, set-id
// and sticky bits.
mode_t ModeOf(const AnsiString& name)
{
    struct stat st;
    EXPECT_EQ(lstat(name.c_str(), &st), 0) << name;
    return st.st_mode & 07777;
}

// The mask can only be read by setting another, so it is put back at once.
mode_t CurrentUmask()
{
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

}  // namespace

TEST(FileNames, PartsOfAName)
{
    // The path keeps its trailing slash and the folder loses it, except for the root. The
    // extension starts at the last dot of the file part and includes it, so ".profile" is all
    // extension.
    const struct {
        AnsiString name, path, dir, file, ext;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
        {"c.txt", "", "", "c.txt", ".txt"},
        {"/c.txt", "/", "/", "c.txt", ".txt"},
        {"/a/b/", "/a/b/", "/a/b", "", ""},
        {"/a.d/b", "/a.d/", "/a.d", "b", ""},  // a dot in a folder is no extension
        {"x.tar.gz", "", "", "x.tar.gz", ".gz"},
        {"dir/.profile", "dir/", "dir", ".profile", ".profile"},
        {"name.", "", "", "name.", "."},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
        EXPECT_EQ(ExtractFileDir(c.name), c.dir);
        EXPECT_EQ(ExtractFileName(c.name), c.file);
        EXPECT_EQ(ExtractFileExt(c.name), c.ext);
        EXPECT_EQ(ExtractFileDrive(c.name), "");
    }
}

TEST(FileNames, ChangeFileExtAndTrailingDelimiters)
{
    // The new extension brings its own dot. Only the last one is replaced, so "b.tar.gz" with an
    // empty extension leaves "b.tar".
    const struct {
        AnsiString name, ext, expected;
    } cases[] = {
        {"a/b.txt", ".ini", "a/b.ini"},
        {"a.d/b", ".ini", "a.d/b.ini"},
        {"b.tar.gz", "", "b.tar"},
        {"b", "", "b"},
        {"b.", ".x", "b.x"},
        {"", ".ini", ".ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChangeFileExt(c.name, c.ext), c.expected) << c.name;

    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a"), "/a");
    // The root loses its slash here and becomes empty, unlike the "/" that ExtractFileDir gives
    // for "/c.txt".
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "");
    EXPECT_EQ(PathDelim, '/');
    EXPECT_STREQ(sLineBreak, "\n");
}

TEST(FileNames, ExpandFileNameResolvesDotsAgainstTheCurrentFolder)
{
    const AnsiString cwd = fs::current_path().string();
    // Going up from the root stays at the root, double slashes become one and a trailing slash is
    // kept. The empty name stays empty instead of becoming the current folder.
    const struct {
        AnsiString name, expected;
    } cases[] = {
        {"/a/./b/../c", "/a/c"}, {"/../x", "/x"}, {"/a//b/", "/a/b/"},     {"/", "/"},
        {"x/../y", cwd + "/y"},  {".", cwd},      {"sub/", cwd + "/sub/"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandFileName(c.name), c.expected) << c.name;
}

TEST(FileNames, MatchesMask)
{
    // The mask must cover the whole name, and case does not count. "*.*" wants a real dot here.
    // For "abcabd" the star has to try again after the false start at "abc". The long row has no b
    // to find: a matcher that tried each way to share the letters among the stars would
    // practically never end.
    const struct {
        AnsiString name, mask;
        bool matches;
    } cases[] = {
        {"a.de.lng", "*.de.lng", true},
        {"A.DE.LNG", "*.de.lng", true},
        {"a.de.lngu", "*.de.lng", false},
        {"base.de.lng", "base.*.*", true},
        {"base", "base.*.*", false},
        {"abc", "*.*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"äc", "?c", true},  // '?' is one character, not one byte
        {"ÄB", "äb", true},
        {"b1", "[a-c]1", true},
        {"B1", "[a-c]1", true},
        {"d1", "[a-c]1", false},
        {"d1", "[!a-c]1", true},
        {"x", "[xyz]", true},
        {"x[1", "x[1", true},  // an open set is a plain character
        {"", "*", true},
        {"", "?", false},
        {"", "", true},
        {"abc", "", false},
        {"abcabd", "*abd", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST_F(Files, ExistenceAndFolders)
{
    const AnsiString file = Make("f.txt");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir_));
    EXPECT_FALSE(FileExists(Path("missing")));
    EXPECT_TRUE(DirectoryExists(dir_));
    EXPECT_TRUE(DirectoryExists(ExcludeTrailingPathDelimiter(dir_)));
    EXPECT_FALSE(DirectoryExists(file));

    EXPECT_TRUE(CreateDir(Path("d")));
    EXPECT_FALSE(CreateDir(Path("d")));
    // Creates the missing levels in one call and, unlike CreateDir, also succeeds when the folder
    // is already there.
    EXPECT_TRUE(ForceDirectories(Path("d/e/f/")));
    EXPECT_TRUE(DirectoryExists(Path("d/e/f")));
    EXPECT_TRUE(ForceDirectories(Path("d/e")));
    EXPECT_FALSE(ForceDirectories(Path("f.txt/sub")));
    EXPECT_FALSE(ForceDirectories(""));

    EXPECT_FALSE(RemoveDir(Path("d")));  // not empty
    EXPECT_TRUE(RemoveDir(Path("d/e/f")));
    EXPECT_FALSE(DeleteFile(Path("d/e")));  // a folder
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(DeleteFile(file));
}

TEST_F(Files, RenameFileRefusesToReplace)
{
    const AnsiString a = Make("a", "A"), b = Make("b", "B");
    // A plain POSIX rename replaces an existing target silently, so the refusal has to be made on
    // purpose, and both contents must survive it.
    EXPECT_FALSE(RenameFile(a, b));
    EXPECT_EQ(FileBytes(a), "A");
    EXPECT_EQ(FileBytes(b), "B");
    EXPECT_TRUE(RenameFile(a, Path("c")));
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(FileBytes(Path("c")), "A");
    EXPECT_FALSE(RenameFile(Path("missing"), Path("d")));
}

TEST_F(Files, FileAgeIsLocalTime)
{
    const AnsiString file = Make("f");
    tm local{};
    // The year counts from 1900 and the month from 0, so 2 is March. A tm_isdst of -1 lets mktime
    // work out whether summer time applies.
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const timespec times[2] = {{mktime(&local), 500000000}, {mktime(&local), 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    // 44259 is the serial of 2021-03-04, and 18367.5 seconds of 86400 are the time. The tolerance
    // below is one millisecond, written in days.
    const double expected = 44259 + (5 * 3600 + 6 * 60 + 7.5) / 86400;  // 2021-03-04 05:06:07.5
    EXPECT_NEAR(FileAge(file), expected, 1e-3 / 86400);
    // A missing file and a folder both give -1.
    EXPECT_EQ(FileAge(Path("missing")), -1);
    EXPECT_EQ(FileAge(dir_), -1);
}

TEST_F(Files, AttributesAndReadOnly)
{
    const AnsiString file = Make("f"), hidden = Make(".hidden");
    EXPECT_EQ(FileGetAttr(file), faArchive);
    EXPECT_EQ(FileGetAttr(hidden), faArchive | faHidden);
    EXPECT_EQ(FileGetAttr(dir_), faDirectory);
    EXPECT_EQ(FileGetAttr(Path("missing")), -1);

    // Sets a known start that does not depend on the umask. Read-only takes away all write bits,
    // 0664 to 0444; lifting it gives back only the owner's, so the result is 0644 and not 0664.
    chmod(file.c_str(), 0664);
    EXPECT_EQ(FileSetAttr(file, faReadOnly | faArchive), 0);
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_EQ(FileGetAttr(file), faArchive | faReadOnly);
    EXPECT_EQ(FileSetAttr(file, faArchive), 0);
    EXPECT_EQ(ModeOf(file), 0644u);
    EXPECT_EQ(FileGetAttr(file), faArchive);
    EXPECT_NE(FileSetAttr(Path("missing"), 0), 0);
}

TEST_F(Files, FindListsMatchingNamesInOrder)
{
    // Five bytes, for the size check further down.
    Make("b.de.lng", "12345");
    Make("A.de.lng");
    Make("c.en.lng");
    Make(".h.de.lng");
    Make("x.de.lngu");
    Make("README");
    ASSERT_TRUE(CreateDir(Path("sub.de.lng")));

    // A result of 0 means that f holds a match. FindClose is called in either case, also when
    // FindFirst found nothing.
    const auto find = [this](const AnsiString& mask, Integer attr) {
        std::vector<AnsiString> names;
        TSearchRec f;
        for (Integer result = FindFirst(Path(mask), attr, f); result == 0; result = FindNext(f))
            names.push_back(f.Name);
        FindClose(f);
        return names;
    };
    using Names = std::vector<AnsiString>;
    // The attributes add kinds to the plain files and do not filter them: 0 gives visible files
    // only, faDirectory adds folders, and faAnyFile adds hidden names too. The order ignores case.
    EXPECT_EQ(find("*.de.lng", 0), (Names{"A.de.lng", "b.de.lng"}));
    EXPECT_EQ(find("*.de.lng", faAnyFile), (Names{".h.de.lng", "A.de.lng", "b.de.lng", "sub.de.lng"}));
    // Here "*.*" also finds README, which has no dot, unlike in MatchesMask.
    EXPECT_EQ(find("*.*", faDirectory),
              (Names{"A.de.lng", "b.de.lng", "c.en.lng", "README", "sub.de.lng", "x.de.lngu"}));
    EXPECT_EQ(find("readme", 0), (Names{"README"}));
    EXPECT_EQ(find("*.fr.lng", faAnyFile), Names{});
    EXPECT_EQ(find("missing/*", faAnyFile), Names{});

    TSearchRec f;
    ASSERT_EQ(FindFirst(Path("b.*"), faAnyFile, f), 0);
    EXPECT_EQ(f.Size, 5);
    EXPECT_EQ(f.Attr, faArchive);
    EXPECT_EQ(f.Time, FileAge(Path("b.de.lng")));
    // Once the search has run out, further calls keep failing.
    EXPECT_NE(FindNext(f), 0);
    EXPECT_NE(FindNext(f), 0);
    EXPECT_NE(FindFirst(Path("missing/*"), faAnyFile, f), 0);
}

TEST_F(Files, ProgramAndTemporaryFolders)
{
    const AnsiString program = GetProgramFileName();
    EXPECT_TRUE(FileExists(program)) << program;
    // Ties the test to the name of its executable, which must be test_rtl.
    EXPECT_EQ(ExtractFileName(program), "test_rtl");
    EXPECT_EQ(GetProgramFolder(), ExtractFilePath(program));

    {
        // The folder is never created: the value is taken as it is, with a slash added.
        TEnvironmentOverride tmp("TMPDIR", dir_ + "t");
        EXPECT_EQ(GetTempFolder(), dir_ + "t/");
    }
    // Unset, empty and relative values all fall back to /tmp/.
    for (const auto& value :
         {std::optional<AnsiString>(), std::optional<AnsiString>(""), std::optional<AnsiString>("relative")}) {
        TEnvironmentOverride tmp("TMPDIR", value);
        EXPECT_EQ(GetTempFolder(), "/tmp/");
    }
}

TEST_F(Files, UserConfigFolderIsCreatedOnDemand)
{
    {
        // Neither cfg nor the folder in it exists yet, so both levels have to be made.
        TEnvironmentOverride config("XDG_CONFIG_HOME", dir_ + "cfg");
        EXPECT_EQ(GetUserConfigFolder(), dir_ + "cfg/zentavor/");
        EXPECT_TRUE(DirectoryExists(dir_ + "cfg/zentavor"));
    }
    TEnvironmentOverride config("XDG_CONFIG_HOME", std::nullopt);
    TEnvironmentOverride home("HOME", dir_ + "home");
    EXPECT_EQ(GetUserConfigFolder(), dir_ + "home/.config/zentavor/");
    EXPECT_TRUE(DirectoryExists(dir_ + "home/.config/zentavor"));
    EXPECT_EQ(GetXdgConfigHome(), dir_ + "home/.config/");
    EXPECT_EQ(GetXdgDataHome(), dir_ + "home/.local/share/");
    // HOME is still overridden, so this shows that the variable wins over it.
    TEnvironmentOverride data("XDG_DATA_HOME", dir_ + "data");
    EXPECT_EQ(GetXdgDataHome(), dir_ + "data/");
}

TEST_F(Files, AStampChangesWhenTheFileIsReplaced)
{
    // A missing file gives a stamp that says so, not an exception.
    EXPECT_FALSE(FileStamp(Path("s")).exists);
    WriteFileAtomically(Path("s"), "one");
    const TFileStamp first = FileStamp(Path("s"));
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(FileStamp(Path("s")), first);
    WriteFileAtomically(Path("s"), "two");  // same size, a new file
    EXPECT_NE(FileStamp(Path("s")), first);
}

TEST_F(Files, HandOverFolderIsPrivate)
{
    // The runtime folder itself must exist; only the subfolder is created.
    ASSERT_TRUE(CreateDir(Path("run")));
    {
        TEnvironmentOverride runtime("XDG_RUNTIME_DIR", Path("run"));
        EXPECT_EQ(GetHandOverFolder(), Path("run/zentavor/"));
        EXPECT_EQ(ModeOf(Path("run/zentavor")), 0700u);
    }
    TEnvironmentOverride runtime("XDG_RUNTIME_DIR", std::nullopt);
    TEnvironmentOverride tmp("TMPDIR", dir_);
    // The temporary folder may be shared between users, so the name carries the effective user id.
    const AnsiString own = "zentavor-" + std::to_string(geteuid());
    EXPECT_EQ(GetHandOverFolder(), Path(own + "/"));
    EXPECT_EQ(ModeOf(Path(own)), 0700u);
    EXPECT_EQ(GetHandOverFolder(), Path(own + "/"));  // found again

    // What another user could have put there first.
    chmod(Path(own).c_str(), 0777);
    EXPECT_THROW(GetHandOverFolder(), EFCreateError);
    chmod(Path(own).c_str(), 0755);
    EXPECT_EQ(GetHandOverFolder(), Path(own + "/"));
    // Only root may give a folder to another user, so this case is skipped for others.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(Path(own).c_str(), 4321, 4321), 0);
        EXPECT_THROW(GetHandOverFolder(), EFCreateError);
    }
    // The name is cleared before each further obstacle: first a link, refused although it leads to
    // a folder of the same user, then a plain file.
    fs::remove_all(Path(own));
    ASSERT_TRUE(CreateDir(Path("elsewhere")));
    fs::create_directory_symlink(Path("elsewhere"), Path(own));
    EXPECT_THROW(GetHandOverFolder(), EFCreateError);
    fs::remove(Path(own));
    Make(own);
    EXPECT_THROW(GetHandOverFolder(), EFCreateError);
}

TEST_F(Files, WriteFileAtomicallyReplacesTheWholeFile)
{
    const AnsiString file = Path("Zentavor.ini");
    WriteFileAtomically(file, "[a]\nx=1\n");
    EXPECT_EQ(FileBytes(file), "[a]\nx=1\n");
    // A new file gets the permissions of any ordinary new file.
    EXPECT_EQ(ModeOf(file), 0666u & ~CurrentUmask());

    chmod(file.c_str(), 0640);
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    WriteFileAtomically(file, AnsiString("b\0c", 3));
    EXPECT_EQ(FileBytes(file), AnsiString("b\0c", 3));
    EXPECT_EQ(ModeOf(file), 0640u);  // the permissions stay
    WriteFileAtomically(file, "");
    EXPECT_EQ(FileBytes(file), "");
    EXPECT_EQ(Listing(), std::vector<AnsiString>{"Zentavor.ini"});  // no temporary file left
}

TEST_F(Files, WriteFileAtomicallyKeepsASymbolicLink)
{
    const AnsiString target = Make("real.ini", "old");
    fs::create_symlink(target, Path("link.ini"));
    // Moving a new file onto the link's own name would replace the link, so the write has to reach
    // the file it points to.
    WriteFileAtomically(Path("link.ini"), "new");
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(FileBytes(target), "new");
}

TEST_F(Files, TheTrashTakesAFileWithARecordWithoutReplacingEither)
{
    // Places the trash inside the test folder; without it the user's real trash would be used.
    setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
    const AnsiString file = Make("n\xC3\xA4me.txt", "one");
    ASSERT_TRUE(MoveFileToTrash(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(FileExists(Path("share/Trash/files/n\xC3\xA4me.txt")));
    std::ifstream info(Path("share/Trash/info/n\xC3\xA4me.txt.trashinfo"));
    std::string header, path, date;
    std::getline(info, header);
    std::getline(info, path);
    std::getline(info, date);
    EXPECT_EQ(header, "[Trash Info]");
    // Bytes outside ASCII are percent-encoded one by one, so the two UTF-8 bytes of the letter
    // become %C3%A4, while slashes stay.
    EXPECT_EQ(path, "Path=" + Path("n%C3%A4me.txt"));
    EXPECT_TRUE(date.starts_with("DeletionDate=2")) << date;
    // Compares only the length, which fixes the layout without depending on the clock.
    EXPECT_EQ(date.size(), std::string("DeletionDate=2026-12-13T21:40:00").size());

    Make("n\xC3\xA4me.txt", "two");
    ASSERT_TRUE(MoveFileToTrash(file));
    // The name is taken now, so a number goes in before the extension, starting with 2.
    EXPECT_TRUE(FileExists(Path("share/Trash/files/n\xC3\xA4me.2.txt")));
    // This folder holds the trash itself.
    EXPECT_FALSE(MoveFileToTrash(Path("share")));
    unsetenv("XDG_DATA_HOME");
}
