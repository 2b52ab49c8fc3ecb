#pragma once
// The open and save dialogs on TFileDialogModel, shown as our own modal file chooser: the folder, a list of
// its folders and the files under the chosen type, a file name field, the type box, Open (or Save) and
// Cancel, captioned in the user's language. A program (or a test) may put a handler in place of the window
// that chooses as the user would.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/models/FileDialogModel.h"

#include <functional>
#include <memory>

// ofExNoPlacesBar: the chooser has no bar of places in any case.
ZV_ENUM(TOpenOptionEx, ofExNoPlacesBar);
using TOpenOptionsEx = Set<TOpenOptionEx, ofExNoPlacesBar, ofExNoPlacesBar>;
// Asked for every entry of the folder shown when Options hold ofEnableIncludeNotify; false leaves it out.
using TIncludeItemEvent = TDelegate<void(TObject* Sender, const AnsiString& Name, bool IsFolder, bool& Include)>;

// The captions of the open and save dialogs in the language of a locale name: German for "de_DE.UTF-8" and
// the other German ones, English for any other. By default the locale of the user's messages.
struct TFileDialogTexts {
    const char* OpenTitle;
    const char* SaveTitle;
    const char* OpenButton;
    const char* SaveButton;
    const char* Cancel;
    const char* FileName;
    const char* FileType;
    const char* ReadOnly;
};
const TFileDialogTexts& FileDialogTexts(const AnsiString& LocaleName = UserLocaleName("LC_MESSAGES"));

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    // Shows the chooser modally; true when names were confirmed (FileName and Files then hold them).
    virtual bool Execute();

    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& Value) { title_ = Value; }
    // The title shown: Title, else "Open" or "Save As" in the user's language.
    AnsiString ShownTitle() const;
    bool ForSave() const { return forSave_; }
    const AnsiString& InitialDir() const { return initialDir_; }
    void SetInitialDir(const AnsiString& Value) { initialDir_ = Value; }
    const AnsiString& FileName() const { return model_->FileName(); }
    void SetFileName(const AnsiString& Value) { model_->SetFileName(Value); }
    // Every confirmed name (several with ofAllowMultiSelect).
    TStrings* Files() const { return files_.get(); }
    const AnsiString& Filter() const { return model_->Filter(); }
    void SetFilter(const AnsiString& Value) { model_->SetFilter(Value); }
    Integer FilterIndex() const { return model_->FilterIndex(); }
    void SetFilterIndex(Integer Value) { model_->SetFilterIndex(Value); }
    const AnsiString& DefaultExt() const { return model_->DefaultExt(); }
    void SetDefaultExt(const AnsiString& Value) { model_->SetDefaultExt(Value); }
    const TOpenOptions& Options() const { return model_->Options(); }
    void SetOptions(const TOpenOptions& Value) { model_->SetOptions(Value); }

    const TOpenOptionsEx& OptionsEx() const { return optionsEx_; }
    void SetOptionsEx(const TOpenOptionsEx& Value) { optionsEx_ = Value; }

    TCloseQueryEvent OnCanClose;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnFolderChange;
    TNotifyEvent OnTypeChange;
    TIncludeItemEvent OnIncludeItem;

    // True while Execute shows the dialog.
    bool Executing() const { return executing_; }
    // While the dialog is up: the entry chosen in the list, else the folder shown.
    AnsiString CurrentPath() const;

    // ---- while the dialog is up (the chooser window and the handlers use these) ----
    TFileDialogModel& Model() { return *model_; }
    // Tries to close the dialog with typed or chosen names, as OK does: a folder name opens the folder,
    // a refused name shows why, an existing file may be replaced only after the user agrees (message
    // boxes), then OnCanClose decides. True when the dialog may close with the names taken.
    bool TryAccept(const std::vector<AnsiString>& Names);
    // The user chose other entries of the list.
    void SelectionChanged();
    // The chooser shows another folder, or the files of another type.
    void FolderChanged();
    void TypeChanged();
    // Whether the chooser lists an entry of the folder (OnIncludeItem with ofEnableIncludeNotify).
    bool IncludeItem(const TFolderEntry& Entry);

protected:
    explicit TOpenDialog(TComponent* AOwner, bool ForSave);

    // Asks OnCanClose whether names that passed the checks may close the dialog.
    virtual bool DoCanClose();
    // Fire OnSelectionChange, OnFolderChange and OnTypeChange.
    virtual void DoSelectionChange();
    virtual void DoFolderChange();
    virtual void DoTypeChange();

private:
    bool ShowChooser();

    std::unique_ptr<TFileDialogModel> model_;
    std::unique_ptr<TStringList> files_;
    AnsiString title_;
    AnsiString initialDir_;
    TOpenOptionsEx optionsEx_;
    bool forSave_;
    bool executing_ = false;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner, true) {}
};

// A handler that runs a dialog in place of the window (tests): it chooses through Model, TryAccept and
// SelectionChanged and returns whether the dialog was confirmed. An empty one restores the window.
// Returns the handler that was installed.
using TFileDialogHandler = std::function<bool(TOpenDialog& Dialog)>;
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler Handler);

// "a.txt" and "\"a.txt\" \"b.txt\"": the names of a file name field, quoted ones when there are quotes.
std::vector<AnsiString> SplitFileNames(const AnsiString& Text);

// The chooser window of a dialog; Execute shows it modally.
class TFileChooserForm : public TForm {
public:
    TFileChooserForm(TComponent* AOwner, TOpenDialog& Dialog);
    ~TFileChooserForm() override;

    // What the window shows: the folder's entries ("..", folders, then matching files), the chosen ones,
    // the file name field.
    const std::vector<TFolderEntry>& Entries() const;
    Integer ItemIndex() const;
    const AnsiString& NameText() const;
    // The rectangles of the list (with its edge), of an entry and of the OK, Cancel and type boxes, in client
    // coordinates.
    TRect ListRect() const;
    TRect EntryRect(Integer Index) const;
    TRect OkRect() const;
    TRect CancelRect() const;
    TRect TypeRect() const;
    // The read-only check box and its text (empty with ofHideReadOnly); OK puts its state into ofReadOnly.
    TRect ReadOnlyRect() const;
    bool ReadOnlyChecked() const;

private:
    class TView;
    TView* view_;
};
