#pragma once
// Open and save dialogs whose five texts are wide strings: they reach the platform's dialog as UTF-8, and
// the chosen names come back as whole paths.

#include "controls/foundation/ZvObject.h"
#include "controls/foundation/ZvWideStrings.h"
#include "platform/ui/stdctrls/FileDialogs.h"

#include <memory>

using TZvString = WideString;

class TZvOpenDialog : public TOpenDialog {
public:
    explicit TZvOpenDialog(TComponent* AOwner);
    ~TZvOpenDialog() override;

    // Shows the dialog with the wide texts; on OK FileName, Files, FilterIndex and ofExtensionDifferent
    // take the result. A cancel changes none of them.
    bool Execute() override;

    const TZvString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const TZvString& Value) { defaultExt_ = Value; }
    // While the dialog is up, the path chosen in it; otherwise the stored name.
    TZvString FileName() const;
    TZvString GetFileName() const { return FileName(); }
    void SetFileName(const TZvString& Value) { fileName_ = Value; }
    const TZvString& Filter() const { return filter_; }
    void SetFilter(const TZvString& Value) { filter_ = Value; }
    const TZvString& InitialDir() const { return initialDir_; }
    void SetInitialDir(const TZvString& Value) { initialDir_ = Value; }
    const TZvString& Title() const { return title_; }
    void SetTitle(const TZvString& Value) { title_ = Value; }
    // The chosen names after OK, and during OnCanClose the names about to be taken.
    TZvWideStringList* Files() const { return files_.get(); }

    virtual Integer PackageCode() const { return 17; }

    TZvAboutVar About;

protected:
    TZvOpenDialog(TComponent* AOwner, bool ForSave);

    bool DoCanClose() override;

private:
    void FillFiles();

    TZvString defaultExt_;
    TZvString fileName_;
    TZvString filter_;
    TZvString initialDir_;
    TZvString title_;
    std::unique_ptr<TZvWideStringList> files_;
};

class TZvSaveDialog : public TZvOpenDialog {
public:
    explicit TZvSaveDialog(TComponent* AOwner);
};
