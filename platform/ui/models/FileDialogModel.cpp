/*
 * Works out what a file dialog shows and how it answers a name, with no window involved. SetFilter
 * parses the filter text into the list from which CurrentMasks picks by index, and ListFolder uses
 * those masks to choose the files. Decide resolves a name against the folder and tests it against
 * the options and the disk without changing the model. Accept stores the names it is given and
 * runs none of Decide's checks.
 */
#include "platform/ui/models/FileDialogModel.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

// Empty parts are kept, so positions stay meaningful: "a||b" gives three parts, and an empty text
// gives one empty part.
std::vector<AnsiString> Split(const AnsiString& Text, char Separator)
{
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = Text.find(Separator, start);
        parts.push_back(Text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
        if (end == AnsiString::npos) return parts;
        start = end + 1;
    }
}

bool HasWildcard(const AnsiString& Text)
{
    return Text.find_first_of("*?") != AnsiString::npos;
}

bool MatchesAny(const AnsiString& Name, const std::vector<AnsiString>& Masks)
{
    // "*.*" is matched as "*", so that names without a dot count too.
    return std::any_of(Masks.begin(), Masks.end(),
                       [&](const AnsiString& mask) { return MatchesMask(Name, mask == "*.*" ? "*" : mask); });
}

}  // namespace

std::vector<TFileFilter> ParseFileFilter(const AnsiString& Filter)
{
    std::vector<TFileFilter> filters;
    if (Filter.empty()) return filters;
    const std::vector<AnsiString> parts = Split(Filter, '|');
    // Parts are taken in pairs: "Text|*.txt|More" gives three parts, so only i = 0 runs and "More"
    // is left out.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFileFilter filter{parts[i], {}};
        for (const AnsiString& mask : Split(parts[i + 1], ';')) {
            const AnsiString trimmed = Trim(mask);
            if (!trimmed.empty()) filter.Masks.push_back(trimmed);
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// The filter index stays as it was; CurrentMasks copes with one that no longer fits the new list.
void TFileDialogModel::SetFilter(const AnsiString& Value)
{
    filter_ = Value;
    filters_ = ParseFileFilter(Value);
}

std::vector<AnsiString> TFileDialogModel::CurrentMasks() const
{
    if (filters_.empty()) return {"*"};
    const bool inRange = filterIndex_ >= 1 && filterIndex_ <= static_cast<Integer>(filters_.size());
    // With two filters, index 2 picks the second, while 0 or 3 falls back to the first.
    const TFileFilter& filter = filters_[inRange ? filterIndex_ - 1 : 0];
    return filter.Masks.empty() ? std::vector<AnsiString>{"*"} : filter.Masks;
}

AnsiString TFileDialogModel::DefaultExtension() const
{
    const AnsiString ext = !defaultExt_.empty() && defaultExt_[0] == '.' ? defaultExt_.substr(1) : defaultExt_;
    return HasWildcard(ext) ? AnsiString() : ext;
}

AnsiString TFileDialogModel::WithDefaultExt(const AnsiString& Name) const
{
    const AnsiString ext = DefaultExtension();
    // Only the last path part is examined: with "qvx", "/a.b/plan" becomes "/a.b/plan.qvx", but
    // "/a.b/plan.txt" stays.
    if (ext.empty() || !ExtractFileExt(ExtractFileName(Name)).empty()) return Name;
    return Name + "." + ext;
}

TFileDecision TFileDialogModel::Decide(const AnsiString& Name) const
{
    const AnsiString typed = Trim(Name);
    if (typed.empty()) return {fdRefuse, AnsiString(), AnsiString()};
    const AnsiString full =
        ExpandFileName(typed[0] == PathDelim ? typed : IncludeTrailingPathDelimiter(folder_) + typed);
    // Tested before the extension is added, or a folder "docs" would be looked up as "docs.qvx".
    if (DirectoryExists(full)) return {fdOpenFolder, full, AnsiString()};
    const AnsiString fileName = WithDefaultExt(full);
    const bool mustExist = options_.Contains(ofFileMustExist);
    // ofFileMustExist implies the path check, which comes first so that a missing folder gets its
    // own message.
    if ((mustExist || options_.Contains(ofPathMustExist)) && !DirectoryExists(ExtractFileDir(fileName))) {
        return {fdRefuse, fileName, fileName + "\nPath does not exist.\nCheck the path and try again."};
    }
    if (mustExist && !FileExists(fileName)) {
        return {fdRefuse, fileName, fileName + "\nFile not found.\nCheck the file name and try again."};
    }
    if (forSave_ && options_.Contains(ofOverwritePrompt) && FileExists(fileName)) {
        return {fdAskOverwrite, fileName, fileName + " already exists.\nDo you want to replace it?"};
    }
    return {fdAccept, fileName, AnsiString()};
}

std::vector<TFolderEntry> TFileDialogModel::ListFolder() const
{
    const bool showHidden = options_.Contains(ofForceShowHidden);
    const std::vector<AnsiString> masks = CurrentMasks();
    std::vector<TFolderEntry> folders;
    std::vector<TFolderEntry> files;
    TSearchRec found;
    const Integer attr = faDirectory | (showHidden ? faHidden : 0);
    for (Integer rc = FindFirst(IncludeTrailingPathDelimiter(folder_) + "*", attr, found); rc == 0;
         rc = FindNext(found)) {
        if (found.Attr & faDirectory) {
            // Folders skip the masks, so they stay reachable under every filter.
            folders.push_back({found.Name, true});
        } else if (MatchesAny(found.Name, masks)) {
            files.push_back({found.Name, false});
        }
    }
    FindClose(found);
    const auto byName = [](const TFolderEntry& a, const TFolderEntry& b) {
        return AnsiCompareText(a.Name, b.Name) < 0;
    };
    // Each group is sorted by itself, then the files are appended, which keeps folders first.
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

void TFileDialogModel::Accept(const std::vector<AnsiString>& Names)
{
    files_ = Names;
    fileName_ = Names.empty() ? AnsiString() : Names.front();
    const AnsiString ext = ExtractFileExt(fileName_);
    const AnsiString wanted = DefaultExtension();
    if (!wanted.empty() && !AnsiSameText(ext, "." + wanted)) {
        options_ << ofExtensionDifferent;
    } else {
        // Clears a flag left by an earlier Accept; without a default extension nothing counts as
        // different.
        options_ >> ofExtensionDifferent;
    }
}

void TFileDialogModel::SetSelection(const AnsiString& Name)
{
    // An empty name must stay empty, since expanding it would select the folder itself.
    if (Name.empty() || Name[0] == PathDelim) {
        selection_ = Name;
    } else {
        selection_ = ExpandFileName(IncludeTrailingPathDelimiter(folder_) + Name);
    }
}
