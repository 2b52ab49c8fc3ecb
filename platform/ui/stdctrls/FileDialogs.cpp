// The open and save dialogs: choosing names through the model's decisions, and the handler that may stand
// in for the window.

#include "platform/ui/stdctrls/FileDialogs.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace {

// A local static is created at the first call, so a handler can be installed even during static
// initialization. Empty means that the window is used.
TFileDialogHandler& InstalledHandler()
{
    static TFileDialogHandler handler;
    return handler;
}

}  // namespace

// Only the part before the first "_", "." or "@" counts and must be exactly "de": "de@euro" and a
// plain "de" give German. Both tables are static, so callers may keep the reference, as the
// chooser does.
const TFileDialogTexts& FileDialogTexts(const AnsiString& LocaleName)
{
    static const TFileDialogTexts english{"Open", "Save As", "Open", "Save", "Cancel",
                                          "File name:", "Files of type:", "Open as read-only"};
    static const TFileDialogTexts german{"Öffnen", "Speichern unter", "Öffnen", "Speichern", "Abbrechen",
                                         "Dateiname:", "Dateityp:", "Schreibgeschützt öffnen"};
    // The language is what comes before the territory, the code set or the modifier.
    const bool isGerman = LocaleName.substr(0, LocaleName.find_first_of("_.@")) == "de";
    return isGerman ? german : english;
}

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler Handler)
{
    // The swap leaves the former handler in the parameter, which is returned so that the caller
    // can put it back later.
    std::swap(InstalledHandler(), Handler);
    return Handler;
}

std::vector<AnsiString> SplitFileNames(const AnsiString& Text)
{
    std::vector<AnsiString> names;
    // Without quotes the whole text is one name, inner spaces included: my file.txt is not split.
    if (Text.find('"') == AnsiString::npos) {
        const AnsiString name = Trim(Text);
        if (!name.empty()) names.push_back(name);
        return names;
    }
    // For "a.txt" "b.txt" the first quotes are at 0 and 6, giving 5 characters; the search goes on
    // from 7 and finds the next quote at 8. Text outside quotes is skipped, and a last quote that
    // is never closed takes the rest of the text.
    for (size_t start = Text.find('"'); start != AnsiString::npos; start = Text.find('"', start)) {
        const size_t end = Text.find('"', start + 1);
        const AnsiString name = Trim(Text.substr(start + 1, end == AnsiString::npos ? end : end - start - 1));
        if (!name.empty()) names.push_back(name);
        if (end == AnsiString::npos) break;
        start = end + 1;
    }
    return names;
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TOpenDialog(AOwner, false) {}

TOpenDialog::TOpenDialog(TComponent* AOwner, bool ForSave)
    : TComponent(AOwner),
      model_(std::make_unique<TFileDialogModel>(ForSave)),
      files_(std::make_unique<TStringList>()),
      forSave_(ForSave)
{
}

TOpenDialog::~TOpenDialog() = default;

AnsiString TOpenDialog::ShownTitle() const
{
    if (!title_.empty()) return title_;
    const TFileDialogTexts& texts = FileDialogTexts();
    return forSave_ ? texts.SaveTitle : texts.OpenTitle;
}

// Starts in InitialDir, else in the folder of FileName, else in the current directory, which also
// replaces a folder that does not exist. The folder is made absolute before the model gets it.
bool TOpenDialog::Execute()
{
    AnsiString folder = initialDir_;
    if (folder.empty()) folder = ExtractFileDir(FileName());
    if (folder.empty() || !DirectoryExists(ExpandFileName(folder))) folder = ".";
    model_->SetFolder(ExcludeTrailingPathDelimiter(ExpandFileName(folder)));
    // Drops the choice of an earlier run, so CurrentPath starts with the folder.
    model_->SetSelection(AnsiString());
    // A cancelled dialog keeps the filter it was shown with.
    const Integer filterIndex = model_->FilterIndex();
    executing_ = true;
    bool confirmed = false;
    try {
        confirmed = ShowChooser();
    } catch (...) {
        // Executing must not stay true when the chooser or a handler throws.
        executing_ = false;
        throw;
    }
    executing_ = false;
    if (!confirmed) model_->SetFilterIndex(filterIndex);
    return confirmed;
}

bool TOpenDialog::ShowChooser()
{
    // An installed handler replaces the window entirely: no form is created, and its result is
    // taken as the user's answer.
    if (const TFileDialogHandler& handler = InstalledHandler()) return handler(*this);
    auto* form = new TFileChooserForm(Application, *this);
    TModalResult result = mrNone;
    try {
        result = form->ShowModal();
    } catch (...) {
        // The form was made with Application as owner and would otherwise live on with it, holding
        // a reference to this dialog.
        form->Free();
        throw;
    }
    form->Free();
    return result == mrOk;
}

AnsiString TOpenDialog::CurrentPath() const
{
    return model_->Selection().empty() ? model_->Folder() : model_->Selection();
}

bool TOpenDialog::DoCanClose()
{
    bool canClose = true;
    if (OnCanClose) OnCanClose(this, canClose);
    return canClose;
}

void TOpenDialog::DoSelectionChange()
{
    if (OnSelectionChange) OnSelectionChange(this);
}

// Checks the names in turn and gives up at the first that cannot be taken, so either all names are
// accepted or none. False also stands for an opened folder, which the chooser recognizes by the
// model's changed folder.
bool TOpenDialog::TryAccept(const std::vector<AnsiString>& Names)
{
    std::vector<AnsiString> accepted;
    for (const AnsiString& name : Names) {
        const TFileDecision decision = model_->Decide(name);
        switch (decision.Kind) {
            case fdOpenFolder:
                // Among several names a folder ends the attempt without being opened.
                if (Names.size() == 1) model_->SetFolder(decision.FileName);
                return false;
            case fdRefuse:
                if (!decision.Message.empty()) ShowMessageBox(decision.Message, ShownTitle(), MB_OK | MB_ICONWARNING);
                return false;
            case fdAskOverwrite:
                // Asked for each existing file; any answer but Yes ends the whole attempt, even
                // after Yes for earlier files.
                if (ShowMessageBox(decision.Message, ShownTitle(), MB_YESNO | MB_ICONWARNING) != IDYES) return false;
                accepted.push_back(decision.FileName);
                break;
            case fdAccept:
                accepted.push_back(decision.FileName);
                break;
        }
    }
    if (accepted.empty()) return false;
    const AnsiString previousName = model_->FileName();
    const TOpenOptions previousOptions = model_->Options();
    // Accepted before OnCanClose is asked, so that its handler already sees the new FileName. If
    // it objects, the former name and options are put back, and files_ still holds the names
    // confirmed before.
    model_->Accept(accepted);
    if (!DoCanClose()) {
        model_->SetFileName(previousName);
        model_->SetOptions(previousOptions);
        return false;
    }
    files_->Clear();
    for (const AnsiString& file : model_->Files()) files_->Add(file);
    return true;
}

// The chooser and handlers call this public method, which goes through the protected virtual one,
// so a derived dialog can react by overriding that. FolderChanged and TypeChanged work alike.
void TOpenDialog::SelectionChanged()
{
    DoSelectionChange();
}

void TOpenDialog::FolderChanged()
{
    DoFolderChange();
}

void TOpenDialog::TypeChanged()
{
    DoTypeChange();
}

void TOpenDialog::DoFolderChange()
{
    if (OnFolderChange) OnFolderChange(this);
}

void TOpenDialog::DoTypeChange()
{
    if (OnTypeChange) OnTypeChange(this);
}

bool TOpenDialog::IncludeItem(const TFolderEntry& Entry)
{
    // Entries are listed unless a handler says otherwise; without ofEnableIncludeNotify an
    // assigned OnIncludeItem is not asked.
    bool include = true;
    if (Options().Contains(ofEnableIncludeNotify) && OnIncludeItem) OnIncludeItem(this, Entry.Name, Entry.IsFolder, include);
    return include;
}

namespace {

// A Default follows the Property it belongs to, so the two must be moved together: 1 goes with
// FilterIndex, the two option sets with Options and OptionsEx.
const TPublished<TOpenDialog> openDialog =
    TPublished<TOpenDialog>()
        .Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt)
        .Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
        .Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
        .Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex)
        .Default(1)
        .Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
        .Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
        .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing})
        .Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
        .Property("OptionsEx", &TOpenDialog::OptionsEx, &TOpenDialog::SetOptionsEx)
        .Default(TOpenOptionsEx{})
        .Property("OnCanClose", &TOpenDialog::OnCanClose)
        .Property("OnFolderChange", &TOpenDialog::OnFolderChange)
        .Property("OnIncludeItem", &TOpenDialog::OnIncludeItem)
        .Property("OnSelectionChange", &TOpenDialog::OnSelectionChange)
        .Property("OnTypeChange", &TOpenDialog::OnTypeChange);

const TPublished<TSaveDialog> saveDialog;

}  // namespace
