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

#include <csignal>
#include <filesystem>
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

}  // namespace
