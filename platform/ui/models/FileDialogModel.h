#pragma once
// The open and save dialogs without a window: the filter list, the chosen filter, the default extension, the
// options' decisions on a chosen name, and the folder listing under the chosen filter.

#include "platform/classes/TypeInfo.h"

#include <vector>

ZV_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
        ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
        ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
        ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden);
using TOpenOptions = Set<TOpenOption, ofReadOnly, ofForceShowHidden>;

struct TFileFilter {
    AnsiString Name;
    std::vector<AnsiString> Masks;
    bool operator==(const TFileFilter&) const = default;
};

// "Name|masks|Name|masks": the masks split at ";" and trimmed; a name without masks at the end is dropped.
std::vector<TFileFilter> ParseFileFilter(const AnsiString& Filter);

enum TFileDecisionKind {
    fdAccept,        // the name may be used
    fdAskOverwrite,  // the file exists: ask whether to replace it (Message)
    fdRefuse,        // not usable (Message says why; empty for an empty name)
    fdOpenFolder,    // the name is a folder: show it
};

struct TFileDecision {
    TFileDecisionKind Kind;
    AnsiString FileName;  // expanded, with the default extension
    AnsiString Message;
};

struct TFolderEntry {
    AnsiString Name;
    bool IsFolder;
    bool operator==(const TFolderEntry&) const = default;
};

class TFileDialogModel : public TObject {
public:
    // A save dialog asks before overwriting (with ofOverwritePrompt); an open dialog never does.
    explicit TFileDialogModel(bool ForSave = false) : forSave_(ForSave) {}

    const AnsiString& Filter() const { return filter_; }
    void SetFilter(const AnsiString& Value);
    const std::vector<TFileFilter>& Filters() const { return filters_; }
    // 1-based; one outside the filters stands for the first.
    Integer FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(Integer Value) { filterIndex_ = Value; }
    // The chosen filter's masks; every file without a filter.
    std::vector<AnsiString> CurrentMasks() const;

    // With or without its dot (".qvx", "qvx"); a wildcard extension (".*") adds none.
    const AnsiString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const AnsiString& Value) { defaultExt_ = Value; }
    const TOpenOptions& Options() const { return options_; }
    void SetOptions(const TOpenOptions& Value) { options_ = Value; }
    // The read-only check box shows unless ofHideReadOnly.
    bool ShowReadOnly() const { return !options_.Contains(ofHideReadOnly); }

    // The folder shown; relative names are taken from it.
    const AnsiString& Folder() const { return folder_; }
    void SetFolder(const AnsiString& Value) { folder_ = Value; }

    // Name with the default extension appended when its file name has no extension.
    AnsiString WithDefaultExt(const AnsiString& Name) const;
    // What the dialog does with a typed or chosen name, by the options.
    TFileDecision Decide(const AnsiString& Name) const;
    // The folders, then the files that match the current masks, each sorted by name without case; hidden
    // ones (a leading dot) only with ofForceShowHidden.
    std::vector<TFolderEntry> ListFolder() const;

    // The result of a confirmed dialog: FileName is the first name, Files all; ofExtensionDifferent follows
    // whether FileName's extension differs from DefaultExt.
    void Accept(const std::vector<AnsiString>& Names);
    const AnsiString& FileName() const { return fileName_; }
    void SetFileName(const AnsiString& Value) { fileName_ = Value; }
    const std::vector<AnsiString>& Files() const { return files_; }

    // The entry chosen in the folder while the dialog is up, as a whole path; empty when none.
    const AnsiString& Selection() const { return selection_; }
    // A relative name is taken from the folder.
    void SetSelection(const AnsiString& Name);

private:
    AnsiString DefaultExtension() const;

    bool forSave_;
    AnsiString filter_;
    std::vector<TFileFilter> filters_;
    Integer filterIndex_ = 1;
    AnsiString defaultExt_;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
    AnsiString folder_ = ".";
    AnsiString fileName_;
    std::vector<AnsiString> files_;
    AnsiString selection_;
};
