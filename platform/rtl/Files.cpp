/*
 * Wraps the POSIX file calls in functions that report failure through a bool, an error number, -1
 * or an empty string; the private folder check raises EFCreateError instead. A file search reads
 * and sorts the whole folder at its start, then hands out one entry per step and reads its
 * attributes only at that step. Path functions work on the text alone, apart from the current
 * folder that completes a relative name. The folder functions build on environment variables with
 * fixed fallbacks. Moving to the trash combines these layers: it expands the path, creates
 * folders, reserves a name with a record and then moves or copies the file.
 */
#include "platform/rtl/Files.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

// A search in progress: FindFirst fills in the folder, the sorted names and the excluded
// attributes, after which only Next changes. Files created in the folder later are therefore not
// found.
struct TFindState {
    AnsiString Folder;  // empty or with a trailing delimiter
    std::vector<AnsiString> Names;
    // Index of the first name not yet looked at; names that were skipped count as looked at.
    size_t Next = 0;
    Integer ExcludeAttr = 0;
};

namespace {

constexpr Integer MaxInt = INT_MAX;
constexpr const char* ProgramFolderName = "zentavor";

// Follows links, so a link is described by its target and a dangling link counts as missing.
std::optional<struct stat> StatOf(const AnsiString& name)
{
    struct stat st;
    if (stat(name.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// Seconds and nanoseconds since 1970 (UTC) as a local TDateTime.
TDateTime LocalDateTime(const timespec& time)
{
    constexpr double UnixEpoch = 25569;  // 1970-01-01 in days since 1899-12-30
    tm local;
    localtime_r(&time.tv_sec, &local);
    // Adding tm_gmtoff turns UTC into local clock time, with the offset in force at that moment,
    // so summer time is respected. For example 129600 s with an offset of 3600 s gives 133200 s,
    // or 1.5417 days: 25570.5417, which is 1970-01-02 13:00.
    const double seconds = static_cast<double>(time.tv_sec + local.tm_gmtoff) + time.tv_nsec / 1e9;
    return UnixEpoch + seconds / 86400;
}

bool IsHiddenName(const AnsiString& name)
{
    // The trailing delimiter has to go first, or the last part of "/x/.cfg/" would be empty and
    // the folder would not count as hidden.
    const AnsiString last = ExtractFileName(ExcludeTrailingPathDelimiter(name));
    return !last.empty() && last[0] == '.' && last != "." && last != "..";
}

Integer AttributesOf(const AnsiString& name, const struct stat& st)
{
    Integer attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
    // Both tests are needed: access also notices a read-only file system or a file of another
    // user, while for root it can succeed although the owner's write bit is missing. access fails
    // on a dangling link, which therefore shows as read-only.
    if (!(st.st_mode & S_IWUSR) || access(name.c_str(), W_OK) != 0) attr |= faReadOnly;
    if (IsHiddenName(name)) attr |= faHidden;
    return attr;
}

// Creates the missing parents first by calling itself, each with the given mode; folders that
// exist keep theirs. True when the folder exists at the end, false for an empty name.
bool CreateFolderChain(const AnsiString& directory, mode_t mode)
{
    const AnsiString dir = ExcludeTrailingPathDelimiter(directory);
    // "/" becomes empty without its delimiter and counts as existing, which ends the recursion for
    // absolute paths. Only a name that was empty from the start fails here.
    if (dir.empty() || DirectoryExists(dir)) return !directory.empty();
    const AnsiString parent = ExtractFileDir(dir);
    if (!parent.empty() && parent != dir && !CreateFolderChain(parent, mode)) return false;
    // mkdir also fails when another process has created the folder in the meantime; the second
    // test accepts that as success.
    return mkdir(dir.c_str(), mode) == 0 || DirectoryExists(dir);
}

// One element of a file mask.
struct TMaskItem {
    enum TKind { Char, AnyChar, AnyRun, Set } Kind = Char;
    char32_t Code = 0;                                  // Char: the folded character
    std::vector<std::pair<char32_t, char32_t>> Ranges;  // Set: folded bounds
    bool Negated = false;

    // Decides for a single character. AnyRun is not handled here: MatchItems must take it out
    // before it calls this.
    bool Matches(char32_t c) const
    {
        if (Kind == Char) return c == Code;
        if (Kind == AnyChar) return true;
        const bool inSet =
            std::any_of(Ranges.begin(), Ranges.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
        return inSet != Negated;
    }
};

// Names and masks both pass through here, so they compare code by code in folded form, and "?"
// stands for one character however many bytes it takes.
std::vector<char32_t> FoldedChars(const AnsiString& s)
{
    std::vector<char32_t> chars;
    for (size_t pos = 0; pos < s.size();) {
        const TUnicodeChar c = ReadFoldedChar(s, pos);
        chars.push_back(c.Code);
        pos += c.Length;
    }
    return chars;
}

// Reads the set whose '[' stands at mask[pos] into item and moves pos to its ']'; false when it is not closed.
bool ReadSet(const std::vector<char32_t>& mask, size_t& pos, TMaskItem& item)
{
    TMaskItem set;
    set.Kind = TMaskItem::Set;
    size_t at = pos + 1;
    if (at < mask.size() && mask[at] == '!') {
        set.Negated = true;
        ++at;
    }
    for (; at < mask.size() && mask[at] != ']'; ++at) {
        // A "-" makes a range only between two characters: "[a-c]" is one range, while "[a-]"
        // holds "a" and "-" as single characters.
        if (at + 2 < mask.size() && mask[at + 1] == '-' && mask[at + 2] != ']') {
            set.Ranges.emplace_back(mask[at], mask[at + 2]);
            at += 2;
        } else {
            set.Ranges.emplace_back(mask[at], mask[at]);
        }
    }
    // item and pos are still untouched here, so the caller keeps the "[" as an ordinary character.
    if (at >= mask.size()) return false;
    item = std::move(set);
    pos = at;
    return true;
}

std::vector<TMaskItem> ParseMask(const AnsiString& text)
{
    const std::vector<char32_t> mask = FoldedChars(text);
    std::vector<TMaskItem> items;
    for (size_t pos = 0; pos < mask.size(); ++pos) {
        TMaskItem item;
        // Starts as a plain character; the tests below change the kind. After a closed set pos
        // stands at its "]", which the loop's own increment then passes.
        item.Code = mask[pos];
        if (mask[pos] == '*') item.Kind = TMaskItem::AnyRun;
        if (mask[pos] == '?') item.Kind = TMaskItem::AnyChar;
        if (mask[pos] == '[') ReadSet(mask, pos, item);
        items.push_back(std::move(item));
    }
    return items;
}

// Greedy matching that goes back to the last '*' on a mismatch: time linear in the product of the lengths
// at worst, never exponential.
bool MatchItems(const std::vector<char32_t>& name, const std::vector<TMaskItem>& mask)
{
    size_t n = 0, m = 0;
    std::optional<size_t> starItem;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m].Kind == TMaskItem::AnyRun) {
            // The run is first taken as empty; its place in the mask and in the name are
            // remembered for going back.
            starItem = m++;
            starName = n;
        } else if (m < mask.size() && mask[m].Matches(name[n])) {
            ++m;
            ++n;
        } else if (starItem) {
            // Lets the last run swallow one more character and tries again behind it. With "*ab"
            // and "aab" the first "a" matches, the second fails against "b", so the run takes one
            // character and "ab" then matches the rest. Earlier runs never need another try.
            m = *starItem + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m].Kind == TMaskItem::AnyRun) ++m;
    // The name is used up, so only runs, which may be empty, can be left over in the mask.
    return m == mask.size();
}

bool NameOrder(const AnsiString& a, const AnsiString& b)
{
    // Names that CompareText finds equal are put in a fixed order by CompareStr, so the result
    // does not depend on the order in which the folder was read.
    const Integer byText = CompareText(a, b);
    return byText != 0 ? byText < 0 : CompareStr(a, b) < 0;
}

// Fills f with the next listed file of its search; false when there is none left.
bool FindMatchingFile(TSearchRec& f)
{
    TFindState& state = *f.FindHandle;
    while (state.Next < state.Names.size()) {
        const AnsiString& name = state.Names[state.Next++];
        const AnsiString fullName = state.Folder + name;
        struct stat st;
        // lstat is the second try for dangling links, which are listed with the data of the link
        // itself. When both fail, the file has gone since FindFirst and is passed over.
        if (stat(fullName.c_str(), &st) != 0 && lstat(fullName.c_str(), &st) != 0) continue;
        const Integer attr = AttributesOf(fullName, st);
        if (attr & state.ExcludeAttr) continue;
        f.Name = name;
        f.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<Int64>(st.st_size);
        f.Attr = attr;
        f.Time = LocalDateTime(st.st_mtim);
        return true;
    }
    return false;
}

AnsiString EnvironmentFolder(const char* variable)
{
    const char* value = std::getenv(variable);
    // A relative value is ignored like a missing one, since it would depend on the current folder.
    return value && value[0] == '/' ? IncludeTrailingPathDelimiter(value) : AnsiString();
}

AnsiString HomeFolder()
{
    // HOME takes precedence; the user database is asked only when HOME is missing or not absolute.
    // Empty when neither gives a folder.
    AnsiString home = EnvironmentFolder("HOME");
    if (home.empty()) {
        std::vector<char> buffer(16384);
        passwd entry, *found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            home = IncludeTrailingPathDelimiter(found->pw_dir);
    }
    return home;
}

[[noreturn]] void RaiseCreateError(const AnsiString& fileName, const AnsiString& reason)
{
    throw EFCreateError(rtlconsts::SFCreateErrorEx, {fileName, reason});
}

// Creates the folder with mode 0700 when missing and makes sure that it is a real folder (no link) of this
// user that no one else can write to.
void EnsurePrivateFolder(const AnsiString& folder)
{
    // lstat on a name with a trailing delimiter would follow a link, so the check below needs the
    // name without it.
    const AnsiString dir = ExcludeTrailingPathDelimiter(folder);
    // An existing entry is no error yet, but it may be anything, so the tests below apply to it
    // just as to a new folder.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) RaiseCreateError(folder, SysErrorMessage(errno));
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) RaiseCreateError(folder, SysErrorMessage(errno));
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)))
        RaiseCreateError(folder, "The folder is not private to this user.");
}

}  // namespace

// True for anything that is not a folder, devices and sockets included.
bool FileExists(const AnsiString& fileName)
{
    const auto st = StatOf(fileName);
    return st && !S_ISDIR(st->st_mode);
}

bool DirectoryExists(const AnsiString& directory)
{
    const auto st = StatOf(directory);
    return st && S_ISDIR(st->st_mode);
}

bool ForceDirectories(const AnsiString& directory)
{
    return CreateFolderChain(directory, 0777);
}
bool CreateDir(const AnsiString& directory)
{
    return mkdir(directory.c_str(), 0777) == 0;
}
bool RemoveDir(const AnsiString& directory)
{
    return rmdir(directory.c_str()) == 0;
}
bool DeleteFile(const AnsiString& fileName)
{
    return unlink(fileName.c_str()) == 0;
}

bool RenameFile(const AnsiString& oldName, const AnsiString& newName)
{
    // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename.
    // EINVAL and ENOSYS mean that this flag or call is not supported; other errors are final.
    if (renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot refuse by itself.
    struct stat st;
    // lstat lets a dangling link count as an existing target. Only ENOENT shows that the name is
    // free; after any other error nothing is renamed.
    return lstat(newName.c_str(), &st) != 0 && errno == ENOENT && rename(oldName.c_str(), newName.c_str()) == 0;
}

// Device and inode are included so that a file replaced by another of the same size and time still
// gives a different stamp. A missing file gives the empty stamp.
TFileStamp FileStamp(const AnsiString& fileName)
{
    struct stat status;
    if (stat(fileName.c_str(), &status) != 0) return {};
    return {true,
            status.st_dev,
            status.st_ino,
            static_cast<UInt64>(status.st_size),
            status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec};
}

TDateTime FileAge(const AnsiString& fileName)
{
    const auto st = StatOf(fileName);
    // -1 stands for a missing file and also for a folder.
    return st && !S_ISDIR(st->st_mode) ? LocalDateTime(st->st_mtim) : -1;
}

Integer FileGetAttr(const AnsiString& fileName)
{
    const auto st = StatOf(fileName);
    // -1 has every bit set, so callers must compare with it before they test single attributes.
    return st ? AttributesOf(fileName, *st) : -1;
}

Integer FileSetAttr(const AnsiString& fileName, Integer attr)
{
    const auto st = StatOf(fileName);
    if (!st) return errno;
    // Only faReadOnly has an effect. Setting it takes the write bits from everyone, clearing it
    // gives one back to the owner alone: 0664 becomes 0444 and then 0644.
    const mode_t mode = attr & faReadOnly ? st->st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : st->st_mode | S_IWUSR;
    return chmod(fileName.c_str(), mode & 07777) == 0 ? 0 : errno;
}

// Returns 0 with the first entry in f, otherwise an error number; ENOENT means that nothing
// matched. An earlier search in f is closed first.
Integer FindFirst(const AnsiString& path, Integer attr, TSearchRec& f)
{
    FindClose(f);
    auto state = std::make_shared<TFindState>();
    state->Folder = ExtractFilePath(path);
    // Hidden files and folders appear only when attr asks for them: with attr 0 both are excluded,
    // with faDirectory only the hidden entries. The other attributes do not filter.
    state->ExcludeAttr = ~attr & (faHidden | faDirectory);
    const AnsiString maskText = ExtractFileName(path);
    // "*.*" is to find names without a dot too. MatchesMask makes no such exception and requires
    // the dot.
    const auto mask = ParseMask(maskText == "*.*" ? "*" : maskText);

    DIR* dir = opendir(state->Folder.empty() ? "." : state->Folder.c_str());
    if (!dir) return errno;
    while (const dirent* entry = readdir(dir)) {
        const AnsiString name = entry->d_name;
        if (name != "." && name != ".." && MatchItems(FoldedChars(name), mask)) state->Names.push_back(name);
    }
    closedir(dir);
    std::sort(state->Names.begin(), state->Names.end(), NameOrder);

    f.FindHandle = std::move(state);
    return FindNext(f);
}

Integer FindNext(TSearchRec& f)
{
    if (f.FindHandle && FindMatchingFile(f)) return 0;
    // The end of the list closes the search, so a further call returns ENOENT again.
    FindClose(f);
    return ENOENT;
}

void FindClose(TSearchRec& f)
{
    f.FindHandle.reset();
}

bool MatchesMask(const AnsiString& fileName, const AnsiString& mask)
{
    return MatchItems(FoldedChars(fileName), ParseMask(mask));
}

AnsiString ExtractFilePath(const AnsiString& fileName)
{
    // LastDelimiter counts from 1 and gives 0 when there is none, so a bare name yields an empty
    // path.
    return Copy(fileName, 1, LastDelimiter(AnsiString(1, PathDelim), fileName));
}

AnsiString ExtractFileDir(const AnsiString& fileName)
{
    const AnsiString delimiter(1, PathDelim);
    Integer i = LastDelimiter(delimiter, fileName);
    // Drops the delimiter except for the root or after another delimiter: "/a/b" gives "/a", but
    // "/b" gives "/".
    if (i > 1 && !IsDelimiter(delimiter, fileName, i - 1)) --i;
    return Copy(fileName, 1, i);
}

AnsiString ExtractFileName(const AnsiString& fileName)
{
    return Copy(fileName, LastDelimiter(AnsiString(1, PathDelim), fileName) + 1, MaxInt);
}

AnsiString ExtractFileExt(const AnsiString& fileName)
{
    // Searching for both characters keeps a dot in a folder name from counting: "a.b/c" has no
    // extension. A name such as ".profile" is all extension.
    const Integer i = LastDelimiter(AnsiString(".") + PathDelim, fileName);
    return i > 0 && fileName[i - 1] == '.' ? Copy(fileName, i, MaxInt) : AnsiString();
}

AnsiString ExtractFileDrive(const AnsiString&)
{
    return AnsiString();
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension)
{
    Integer i = LastDelimiter(AnsiString(".") + PathDelim, fileName);
    // Without an extension the whole name is kept and the new one appended.
    if (i == 0 || fileName[i - 1] != '.') i = MaxInt;
    return Copy(fileName, 1, i - 1) + extension;
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path)
{
    return !path.empty() && path.back() == PathDelim ? path : path + PathDelim;
}

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path)
{
    return !path.empty() && path.back() == PathDelim ? path.substr(0, path.size() - 1) : path;
}

// Makes the path absolute and resolves "." and ".." as text. The file need not exist and links are
// not followed.
AnsiString ExpandFileName(const AnsiString& fileName)
{
    if (fileName.empty()) return fileName;
    AnsiString full = fileName;
    if (full[0] != PathDelim) {
        std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
        full = IncludeTrailingPathDelimiter(cwd ? cwd.get() : "") + full;
    }
    std::vector<AnsiString> parts;
    for (size_t start = 0; start <= full.size();) {
        size_t end = full.find(PathDelim, start);
        if (end == AnsiString::npos) end = full.size();
        const AnsiString part = full.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root has no part to remove and is dropped.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    AnsiString result;
    for (const AnsiString& part : parts) result += PathDelim + part;
    // Keeps a trailing delimiter and turns an empty result into the root: "/a/./b/../c/" gives
    // "/a/c/", "/.." gives "/".
    if (result.empty() || full.back() == PathDelim) result += PathDelim;
    return result;
}

AnsiString GetProgramFileName()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return AnsiString();
        // readlink cuts a long path without an error, so a completely filled buffer may hold only
        // part of it and is doubled for another try.
        if (static_cast<size_t>(length) < buffer.size()) return AnsiString(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

AnsiString GetProgramFolder()
{
    return ExtractFilePath(GetProgramFileName());
}

AnsiString GetTempFolder()
{
    const AnsiString folder = EnvironmentFolder("TMPDIR");
    return folder.empty() ? "/tmp/" : folder;
}

AnsiString GetXdgConfigHome()
{
    const AnsiString base = EnvironmentFolder("XDG_CONFIG_HOME");
    return base.empty() ? HomeFolder() + ".config/" : base;
}

AnsiString GetXdgDataHome()
{
    const AnsiString base = EnvironmentFolder("XDG_DATA_HOME");
    return base.empty() ? HomeFolder() + ".local/share/" : base;
}

namespace {

// The path as a trash record writes it: bytes outside the unreserved set and "/" as %XX.
AnsiString TrashPathText(const AnsiString& path)
{
    static const char digits[] = "0123456789ABCDEF";
    AnsiString text;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        // isalnum depends on the locale; the limit keeps bytes of UTF-8 sequences out, so they are
        // always written as %XX.
        if (std::isalnum(b) && b < 0x80) text += c;
        else if (std::strchr("-._~/", c) && c) text += c;
        else text += {'%', digits[b >> 4], digits[b & 15]};
    }
    return text;
}

AnsiString TrashRecord(const AnsiString& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + TrashPathText(path) + "\nDeletionDate=" + when + "\n";
}

// Makes info/<name>.trashinfo, or the first free numbered name, without replacing one; the name taken.
AnsiString ReserveTrashName(const AnsiString& infoFolder, const AnsiString& name, const AnsiString& record)
{
    const AnsiString stem = ChangeFileExt(name, ""), ext = ExtractFileExt(name);
    for (int n = 1; n < 10000; ++n) {
        // "a.txt" is followed by "a.2.txt", "a.3.txt" and so on up to 9999.
        const AnsiString candidate = n == 1 ? name : stem + "." + std::to_string(n) + ext;
        const AnsiString info = infoFolder + candidate + ".trashinfo";
        // O_EXCL makes the creation itself the reservation: of two processes wanting the same name
        // only one succeeds, and the other goes on to the next number.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return AnsiString();
        }
        const bool written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        ::close(fd);
        // An incomplete record is removed again, so the name does not stay taken.
        if (written) return candidate;
        ::unlink(info.c_str());
        return AnsiString();
    }
    return AnsiString();
}

}  // namespace

// Takes files only, not folders. True when the file has left its old place; on failure the record
// is removed.
bool MoveFileToTrash(const AnsiString& fileName)
{
    if (!FileExists(fileName)) return false;
    const AnsiString path = ExpandFileName(fileName);
    const AnsiString trash = GetXdgDataHome() + "Trash/";
    const AnsiString infoFolder = trash + "info/", filesFolder = trash + "files/";
    if (!CreateFolderChain(infoFolder, 0700) || !CreateFolderChain(filesFolder, 0700)) return false;
    // The record comes before the move because creating it settles the name under which the file
    // is stored.
    const AnsiString name = ReserveTrashName(infoFolder, ExtractFileName(path), TrashRecord(path));
    if (name.empty()) return false;
    const AnsiString target = filesFolder + name;
    if (std::rename(path.c_str(), target.c_str()) == 0) return true;
    // Another file system: a copy, then the original goes.
    bool moved = false;
    // Reached after any failed rename. The copy holds the whole file in memory.
    try {
        TFileStream in(path, fmOpenRead);
        AnsiString bytes(static_cast<size_t>(in.Size()), '\0');
        in.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        WriteFileAtomically(target, bytes);
        moved = ::unlink(path.c_str()) == 0;
        // If the original cannot be deleted, the copy goes, so the file is not in both places.
        if (!moved) ::unlink(target.c_str());
    } catch (const Exception&) {
    }
    if (!moved) ::unlink((infoFolder + name + ".trashinfo").c_str());
    return moved;
}

AnsiString GetUserConfigFolder()
{
    const AnsiString folder = GetXdgConfigHome() + ProgramFolderName + PathDelim;
    // The path is returned whether or not the folder could be created.
    CreateFolderChain(folder, 0700);
    return folder;
}

AnsiString GetHandOverFolder()
{
    AnsiString folder = EnvironmentFolder("XDG_RUNTIME_DIR");
    // The fallback folder is shared by all users, so the user id becomes part of the name, as in
    // "/tmp/zentavor-1000/".
    if (DirectoryExists(folder))
        folder += ProgramFolderName;
    else
        folder = GetTempFolder() + ProgramFolderName + "-" + std::to_string(geteuid());
    folder += PathDelim;
    EnsurePrivateFolder(folder);
    return folder;
}

void WriteFileAtomically(const AnsiString& fileName, const AnsiString& bytes)
{
    // The length comes from size(), so zero bytes within the data are written too.
    SaveWholeFile(fileName, [&](TStream* stream) { stream->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size())); });
}
