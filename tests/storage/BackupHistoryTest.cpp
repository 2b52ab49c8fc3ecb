/*
 * Checks how backup generations of a file are kept and how files are moved, copied, deleted and
 * recycled, on real files in the test's own folder. KeepBackupHistory is called directly first,
 * then through the Flush of an ini storage, and the numbered files it leaves are read back. Age
 * sets file times back, so the age limits are tested without waiting. The last two tests cover
 * replacing a target and the layout of the desktop's trash.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "storage/QuFileUtils.h"
#include "tests/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Sets the file's change time Hours back.
void Age(const AnsiString& name, int hours)
{
    // utimensat takes the access time first and the modification time second; both get the same
    // moment.
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= hours * 3600;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

using BackupHistoryTest = IniStorageTest;

TEST_F(BackupHistoryTest, GenerationsShiftUpToTheCount)
{
    // With a count of 3, version 4 pushes 3 and 2 up and version 1 drops out. Counts 1 and 2 both
    // end with two generations.
    struct Case {
        Integer count;
        bool replaceExtension;
        std::vector<const char*> expected;  // generations 1, 2, ... after versions 1 to 4
    };
    const Case cases[] = {
        {3, true, {"4", "3", "2"}},
        {1, true, {"4", "3"}},  // with one generation the second is kept too
        {2, false, {"4", "3"}},
    };
    for (const Case& c : cases) {
        // The file name is the same in each case, so the generations must be gone before the next
        // case begins.
        const AnsiString file = Path("s.ini");
        for (const char* version : {"1", "2", "3", "4"}) {
            MakeFile(file, version);
            KeepBackupHistory(file, "", c.count, c.replaceExtension, 0);
        }
        // The generation suffix either takes the place of the extension, as in s.~001~, or follows
        // it, as in s.ini.~001~.
        const AnsiString base = c.replaceExtension ? Path("s") : Path("s.ini");
        std::vector<AnsiString> found;
        // Looks one generation past the largest count, so a file kept too many shows up in found.
        // The search ends at the first gap.
        for (const char* generation : {".~001~", ".~002~", ".~003~", ".~004~"}) {
            if (!FileExists(base + generation)) break;
            found.push_back(FileBytes(base + generation));
            DeleteFile(base + generation);
        }
        EXPECT_EQ(found, std::vector<AnsiString>(c.expected.begin(), c.expected.end())) << c.count;
    }
    // A missing source makes no generation and raises nothing.
    KeepBackupHistory(Path("missing.ini"), "", 3, true, 0);
    EXPECT_FALSE(FileExists(Path("missing.~001~")));
}

TEST_F(BackupHistoryTest, AYoungFirstGenerationIsKeptAsItIs)
{
    MakeFile(Path("s.ini"), "old");
    KeepBackupHistory(Path("s.ini"), folder, 3, true, 0);
    MakeFile(Path("s.ini"), "new");
    // The last argument is the newest time the first generation may have and still be shifted,
    // here an hour ago (1/24 of a day). The one made a moment ago is younger, so nothing is
    // shifted or copied.
    KeepBackupHistory(Path("s.ini"), folder, 3, true, Now() - 1.0 / 24);
    EXPECT_EQ(FileBytes(Path("s.~001~")), "old");
    EXPECT_FALSE(FileExists(Path("s.~002~")));
    // Two hours old is past the one-hour limit, so the same call now shifts old to 002 and copies
    // new to 001.
    Age(Path("s.~001~"), 2);
    KeepBackupHistory(Path("s.ini"), folder, 3, true, Now() - 1.0 / 24);
    EXPECT_EQ(FileBytes(Path("s.~001~")), "new");
    EXPECT_EQ(FileBytes(Path("s.~002~")), "old");
}

TEST_F(BackupHistoryTest, EachFlushOfTheStorageAddsAGenerationOfTheNewFile)
{
    auto s = MakeStorage();
    s->FileOptions()->BackupHistoryCount = 2;
    s->FileOptions()->BackupHistoryType = afsbhtAllways;
    // The copy is taken after the write: flush 3 leaves k=3 in 001, the same as the file itself,
    // and k=2 in 002.
    for (const char* value : {"1", "2", "3"}) {
        s->WriteString("a\\k", value);
        s->Flush();
    }
    EXPECT_EQ(FileBytes(Path("s.~001~")), "[a]\nk=3\n");
    EXPECT_EQ(FileBytes(Path("s.~002~")), "[a]\nk=2\n");
    EXPECT_FALSE(FileExists(Path("s.~003~")));

    s->FileOptions()->BackupHistoryType = afsbht4Hour;
    Age(Path("s.~001~"), 3);  // younger than four hours
    s->WriteString("a\\k", "4");
    s->Flush();
    EXPECT_EQ(FileBytes(Path("s.~001~")), "[a]\nk=3\n");
    Age(Path("s.~001~"), 5);
    // Nothing was written since the last flush, yet this one still adds a generation, because 001
    // is now older than four hours. It holds the k=4 that the previous flush left only in the
    // file.
    s->Flush();
    EXPECT_EQ(FileBytes(Path("s.~001~")), "[a]\nk=4\n");
    EXPECT_EQ(FileBytes(Path("s.~002~")), "[a]\nk=3\n");
}

TEST_F(BackupHistoryTest, FilesMoveAndCopyOnlyOverTargetsThatMayBeReplaced)
{
    MakeFile(Path("a"), "A");
    MakeFile(Path("b"), "B");
    ASSERT_TRUE(CreateDir(Path("dir")));
    EXPECT_FALSE(CopyFileTo(Path("a"), Path("b"), false));
    // A folder as target receives the file under its own name.
    EXPECT_TRUE(CopyFileTo(Path("a"), Path("dir"), false));
    EXPECT_EQ(FileBytes(Path("dir/a")), "A");
    // A refused move leaves the source in place, which the next move relies on.
    EXPECT_FALSE(MoveFileTo(Path("a"), Path("b"), false));
    EXPECT_TRUE(MoveFileTo(Path("a"), Path("b"), true));
    EXPECT_FALSE(FileExists(Path("a")));
    EXPECT_EQ(FileBytes(Path("b")), "A");
    EXPECT_TRUE(DeleteFileOrRecycle(Path("b"), false));
    EXPECT_FALSE(FileExists(Path("b")));
}

TEST_F(BackupHistoryTest, RecyclingMovesTheFileIntoTheDesktopsTrash)
{
    // Puts the trash inside the test's folder, away from the user's own.
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    MakeFile(Path("my file.ini"), "first");
    EXPECT_TRUE(DeleteFileOrRecycle(Path("my file.ini"), true));
    EXPECT_FALSE(FileExists(Path("my file.ini")));
    EXPECT_EQ(FileBytes(Path("data/Trash/files/my file.ini")), "first");
    const AnsiString record = FileBytes(Path("data/Trash/info/my file.ini.trashinfo"));
    // The record holds the full original path percent-encoded, so the space in the name becomes
    // %20.
    EXPECT_TRUE(record.starts_with("[Trash Info]\nPath=" + StringReplace(Path("my file.ini"), " ", "%20", {rfReplaceAll}) +
                                   "\nDeletionDate="))
        << record;

    MakeFile(Path("my file.ini"), "second");
    EXPECT_TRUE(DeleteFileOrRecycle(Path("my file.ini"), true));
    EXPECT_EQ(FileBytes(Path("data/Trash/files/my file.2.ini")), "second") << "a taken name gets a number";
    EXPECT_TRUE(FileExists(Path("data/Trash/info/my file.2.ini.trashinfo")));

    ASSERT_TRUE(CreateDir(Path("folder")));
    EXPECT_FALSE(DeleteFileOrRecycle(Path("folder"), true)) << "files only";
    EXPECT_FALSE(DeleteFileOrRecycle(Path("missing"), true));
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
