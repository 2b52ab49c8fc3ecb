#pragma once
// A stand-in for the file chooser while it exists: it records every dialog that is shown (title, folder,
// filter, options and the listing) and runs it from a script instead of showing a window.

#include "platform/ui/stdctrls/FileDialogs.h"

#include <deque>
#include <vector>

class TScriptedFileDialog {
public:
    struct TShown {
        AnsiString Title;
        AnsiString Folder;
        AnsiString Filter;
        Integer FilterIndex = 0;
        TOpenOptions Options;
        std::vector<TFolderEntry> Listing;
    };

    TScriptedFileDialog();
    ~TScriptedFileDialog();
    TScriptedFileDialog(const TScriptedFileDialog&) = delete;
    TScriptedFileDialog& operator=(const TScriptedFileDialog&) = delete;

    // The user's next steps, in order, over the next dialogs. Type tries to close the dialog with the names
    // as OK does (a refused or unconfirmed name leaves it open for the next step); ChooseType picks a filter
    // (1-based); Cancel closes it. A dialog that runs out of steps is cancelled.
    void Type(std::vector<AnsiString> Names) { steps_.push_back({TStep::Names, std::move(Names), 0}); }
    void ChooseType(Integer FilterIndex) { steps_.push_back({TStep::FilterIndex, {}, FilterIndex}); }
    void Cancel() { steps_.push_back({TStep::Cancel, {}, 0}); }
    // Chooses an entry of the folder shown (a name relative to it), as a click in the list does.
    void Select(const AnsiString& Name) { steps_.push_back({TStep::Select, {Name}, 0}); }
    const std::vector<TShown>& Shown() const { return shown_; }
    // The steps not taken yet.
    size_t Pending() const { return steps_.size(); }

private:
    struct TStep {
        enum TKind { Names, FilterIndex, Cancel, Select } Kind;
        std::vector<AnsiString> Values;
        Integer Index;
    };
    bool Run(TOpenDialog& Dialog);

    TFileDialogHandler previous_;
    std::deque<TStep> steps_;
    std::vector<TShown> shown_;
};
