#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

using TSnapshot = std::map<AnsiString, AnsiString>;

class WholeFileSave : public TempFolderTest {
protected:
    // Every file and folder below Folder with the bytes of the regular files.
    static TSnapshot Snapshot(const AnsiString& Folder)
    {
        TSnapshot result;
        for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
            const AnsiString name = entry.path().string();
            result[name] = entry.is_directory() ? "<folder>" : entry.is_fifo() ? "<pipe>" : FileBytes(name);
        }
        return result;
    }

    // Runs Save in a child process (limits and user changes stay there) and returns what it raised:
    // "EWriteError: <message>", "EFCreateError: <message>", "other" or "none".
    static AnsiString RaisedInChild(const std::function<void()>& Limit, const std::function<void()>& Save)
    {
        int channel[2];
        if (pipe(channel) != 0) return "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            AnsiString outcome = "none";
            try {
                Limit();
                Save();
            } catch (const EWriteError& e) {
                outcome = "EWriteError: " + e.Message();
            } catch (const EFCreateError& e) {
                outcome = "EFCreateError: " + e.Message();
            } catch (...) {
                outcome = "other";
            }
            const ssize_t written = write(channel[1], outcome.data(), outcome.size());
            _exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
        }
        close(channel[1]);
        AnsiString outcome;
        char buffer[512];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return outcome;
    }
};

void NoLimit() {}

void SmallFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Root may write anywhere: the save runs as an unprivileged user then.
void WithoutPrivileges()
{
    if (geteuid() != 0) return;
    constexpr id_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) throw Exception("no user change");
}

TEST_F(WholeFileSave, AFailedSaveRaisesWithTheNameAndKeepsTheOldFile)
{
    struct TCase {
        const char* Name;
        std::function<void()> Limit;
        const char* Raised;
        const char* Reason;
    };
    const TCase cases[] = {
        {"cut short by a file size limit", SmallFileSizeLimit, "EWriteError", "File too large"},
        {"folder without write permission", WithoutPrivileges, "EFCreateError", "Permission denied"},
        {"target is a folder", NoLimit, "EFCreateError", "Is a directory"},
        {"target is a pipe", NoLimit, "EFCreateError", "It is a pipe (FIFO), not a regular file"},
        {"folder missing", NoLimit, "EFCreateError", "No such file or directory"},
    };
    const AnsiString contents(12000, 'x');
    // Each case saves through both ways: whole bytes and a string list's stream.
    const std::function<void(const AnsiString&)> savers[] = {
        [&](const AnsiString& file) { WriteFileAtomically(file, contents); },
        [&](const AnsiString& file) {
            TStringList lines;
            for (int i = 0; i < 1000; ++i) lines.Add("G1 X1.000 Y2.000");
            lines.SaveToFile(file);
        },
    };
    chmod(folder.c_str(), 0755);  // an unprivileged user reaches the case folders
    for (const TCase& c : cases) {
        for (size_t way = 0; way < std::size(savers); ++way) {
            SCOPED_TRACE(testing::Message() << c.Name << ", way " << way);
            const AnsiString caseFolder = Path(std::to_string(&c - cases) + "-" + std::to_string(way));
            fs::create_directory(caseFolder);
            AnsiString file = caseFolder + "/job.nc";
            if (c.Reason == AnsiString("Is a directory")) {
                fs::create_directories(file + "/inner");
            } else if (c.Reason == AnsiString("It is a pipe (FIFO), not a regular file")) {
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            } else if (c.Reason == AnsiString("No such file or directory")) {
                file = caseFolder + "/missing/job.nc";
            } else {
                MakeFile(file, "old contents\n");
            }
            if (c.Reason == AnsiString("Permission denied")) chmod(caseFolder.c_str(), 0555);
            const TSnapshot before = Snapshot(caseFolder);

            const AnsiString raised = RaisedInChild(c.Limit, [&] { savers[way](file); });
            EXPECT_EQ(raised, AnsiString(c.Raised) + ": Cannot create file \"" + file + "\". " + c.Reason);
            EXPECT_EQ(Snapshot(caseFolder), before);  // the old file as it was, no temporary file left
            chmod(caseFolder.c_str(), 0755);
        }
    }
}

TEST_F(WholeFileSave, OnlyACommittedStreamReplacesTheFile)
{
    const AnsiString file = Path("list.txt");
    MakeFile(file, "old");
    {
        TSaveFileStream stream(file);
        stream.WriteBuffer("new", 3);
        EXPECT_EQ(FileBytes(file), "old");
    }  // given up: an exception in between
    EXPECT_EQ(Snapshot(folder), (TSnapshot{{file, "old"}}));

    SaveWholeFile(file, [](TStream* stream) {
        stream->WriteBuffer("abcdef", 6);
        stream->SetPosition(2);  // writers may go back to fill in a header
        stream->WriteBuffer("XY", 2);
    });
    EXPECT_EQ(Snapshot(folder), (TSnapshot{{file, "abXYef"}}));
}

// A save removes the temporary files that earlier saves of the same file left when their process was killed,
// and no file of a save that may still be going on.
TEST_F(WholeFileSave, ASaveRemovesTheStaleTemporaryFilesOfItsFile)
{
    // No process has an id as high as the greatest one the system hands out.
    pid_t gone = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> gone;
    ASSERT_GT(gone, 0);
    const AnsiString dead = std::to_string(gone), live = std::to_string(getpid());
    constexpr time_t minute = 60, day = 24 * 60 * minute;
    const struct {
        AnsiString Name;
        time_t Age;  // untouched for so many seconds
        bool Removed;
    } cases[] = {
        {".Zentavor.ini." + dead + "-0.tmp", 11 * minute, true},
        {".Zentavor.ini." + dead + "-17.tmp", 2 * day, true},
        {".Zentavor.ini." + live + "-3.tmp", day + minute, true},
        {".Zentavor.ini." + dead + "-1.tmp", 5 * minute, false},  // may be a save that is going on
        {".Zentavor.ini." + live + "-4.tmp", 23 * 60 * minute, false},
        {".Other.ini." + dead + "-0.tmp", 2 * day, false},
        {".Zentavor.ini.bak", 2 * day, false},
        {".Zentavor.ini." + dead + ".tmp", 2 * day, false},
        {".Zentavor.ini." + dead + "-0.tmp.old", 2 * day, false},
        {".Zentavor.ini.x" + dead + "-0.tmp", 2 * day, false},
        {".Zentavor.ini.-0.tmp", 2 * day, false},
        {"Zentavor.ini." + dead + "-0.tmp", 2 * day, false},
        {".Zentavor.ini." + dead + "-2.tmp/", 2 * day, false},  // a folder
    };
    const AnsiString file = Path("Zentavor.ini");
    MakeFile(file, "old");
    const time_t now = time(nullptr);
    for (const auto& c : cases) {
        const AnsiString name = Path(c.Name);
        if (name.ends_with("/")) {
            fs::create_directory(name);
        } else {
            MakeFile(name, "left behind");
        }
        const timespec times[2] = {{now - c.Age, 0}, {now - c.Age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << c.Name;
    }

    // A save killed in the middle leaves its temporary file.
    const pid_t killed = fork();
    if (killed == 0) {
        auto* stream = new TSaveFileStream(file);
        stream->WriteBuffer("half", 4);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    AnsiString left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".Zentavor.ini." + std::to_string(killed) + "-"))
            left = entry.path().string();
    }
    ASSERT_EQ(FileBytes(left), "half");
    const timespec times[2] = {{now - 11 * minute, 0}, {now - 11 * minute, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, left.c_str(), times, 0), 0);

    WriteFileAtomically(file, "new");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(Path(c.Name)), !c.Removed) << c.Name;
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(FileBytes(file), "new");
}

}  // namespace
