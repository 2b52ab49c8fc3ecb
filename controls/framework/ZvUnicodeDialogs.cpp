/*
 * Gives the file dialogs wide-character texts on top of a base dialog that works in UTF-8. The
 * wide values are kept here, handed to the base encoded when Execute starts, and the chosen names
 * are decoded back afterwards. The file list is filled for the closing check and again after a
 * successful run. Static initialisers register the properties for form descriptions, including the
 * older UTF-7 spellings.
 */
#include "controls/framework/ZvUnicodeDialogs.h"

#include "controls/foundation/ZvUnicode.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Strings.h"

TZvOpenDialog::TZvOpenDialog(TComponent* AOwner) : TZvOpenDialog(AOwner, false) {}

TZvOpenDialog::TZvOpenDialog(TComponent* AOwner, bool ForSave)
    : TOpenDialog(AOwner, ForSave), files_(std::make_unique<TZvWideStringList>())
{
}

TZvOpenDialog::~TZvOpenDialog() = default;

TZvSaveDialog::TZvSaveDialog(TComponent* AOwner) : TZvOpenDialog(AOwner, true) {}

TZvString TZvOpenDialog::FileName() const
{
    // While the dialog runs, the stored name is out of date, so the current path is asked for.
    if (Executing()) return UTF8Decode(CurrentPath());
    return fileName_;
}

bool TZvOpenDialog::Execute()
{
    // The extension goes over without its dot; the model appends it only when it has no wildcard.
    AnsiString ext = UTF8Encode(defaultExt_);
    // Turns ".txt" into "txt"; an empty extension is left alone.
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    TOpenDialog::SetDefaultExt(ext);
    TOpenDialog::SetFilter(UTF8Encode(filter_));
    TOpenDialog::SetInitialDir(UTF8Encode(initialDir_));
    TOpenDialog::SetTitle(UTF8Encode(title_));
    TOpenDialog::SetFileName(UTF8Encode(fileName_));
    // On cancel fileName_ keeps the value it had before the call.
    if (!TOpenDialog::Execute()) return false;
    fileName_ = UTF8Decode(TOpenDialog::FileName());
    FillFiles();
    return true;
}

void TZvOpenDialog::FillFiles()
{
    files_->Clear();
    for (const AnsiString& name : Model().Files()) files_->Add(UTF8Decode(name));
}

bool TZvOpenDialog::DoCanClose()
{
    // Filled beforehand so that code run by the base check can read the names being accepted. The
    // list is emptied on both ways out, as the dialog may stay open; Execute fills it again once
    // the choice is final.
    FillFiles();
    bool canClose = false;
    try {
        canClose = TOpenDialog::DoCanClose();
    } catch (...) {
        files_->Clear();
        throw;
    }
    files_->Clear();
    return canClose;
}

namespace {

const TPublished<TZvOpenDialog> openDialog =
    TPublished<TZvOpenDialog>()
        .Property("About", &TZvOpenDialog::About)
        .Property("DefaultExt", &TZvOpenDialog::DefaultExt, &TZvOpenDialog::SetDefaultExt)
        .Property("FileName", &TZvOpenDialog::FileName, &TZvOpenDialog::SetFileName)
        .Property("Filter", &TZvOpenDialog::Filter, &TZvOpenDialog::SetFilter)
        .Property("InitialDir", &TZvOpenDialog::InitialDir, &TZvOpenDialog::SetInitialDir)
        .Property("Title", &TZvOpenDialog::Title, &TZvOpenDialog::SetTitle);

const TPublished<TZvSaveDialog> saveDialog;

// Older descriptions store the wide texts UTF-7 encoded under the name with "UTF7" appended.
const int definedUtf7Texts = [] {
    using TSetter = void (TZvOpenDialog::*)(const TZvString&);
    const std::pair<const char*, TSetter> texts[] = {
        {"DefaultExt", &TZvOpenDialog::SetDefaultExt}, {"FileName", &TZvOpenDialog::SetFileName},
        {"Filter", &TZvOpenDialog::SetFilter},         {"InitialDir", &TZvOpenDialog::SetInitialDir},
        {"Title", &TZvOpenDialog::SetTitle},
    };
    for (const auto& entry : texts) {
        // Copied so that the handler can capture it by value; the handler is kept after this loop
        // and its table are gone.
        const TSetter setter = entry.second;
        // "Filter" is thus also read from "FilterUTF7", and the decoded text goes through the same
        // setter as the plain property.
        DefineFormProperty(ClassOf<TZvOpenDialog>(), AnsiString(entry.first) + "UTF7",
                           [setter](TObject* Instance, const TFormValue& Value) {
                               WideString text;
                               // Text that does not decode leaves the property as it was.
                               if (UTF7ToWide(Value.Text, true, text))
                                   (static_cast<TZvOpenDialog*>(Instance)->*setter)(text);
                           });
    }
    return 0;
}();

}  // namespace
