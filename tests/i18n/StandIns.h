#pragma once
// Stand-ins for the kinds of components a window holds: a grid with a collection of columns and a
// title object, a storage component with a file name, and a window with a handler.

#include "platform/classes/Collection.h"
#include "platform/ui/Forms.h"

class TStandInColumn : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    AnsiString Caption;
};

class TStandInTitle : public TPersistent {
public:
    AnsiString Caption;
    AnsiString Name;
};

class TStandInGrid : public TComponent {
public:
    explicit TStandInGrid(TComponent* AOwner);
    TOwnedCollection* Columns() { return &columns_; }
    void SetColumns(TOwnedCollection* Value) { columns_.Assign(Value); }
    TStandInTitle* Title() { return &title_; }

private:
    TOwnedCollection columns_;
    TStandInTitle title_;
};

class TStandInStorage : public TComponent {
public:
    using TComponent::TComponent;
    AnsiString FileName;
    bool Enabled = true;
};

class TStandInForm : public TForm {
public:
    using TForm::TForm;
    void ButtonClick(TObject* Sender) {}
};

// A second window class, with its own section.
class TStandInDialog : public TStandInForm {
public:
    using TStandInForm::TStandInForm;
};

// A data module: a container of components in the screen's list of data modules.
class TStandInModule : public TComponent {
public:
    TStandInModule() : TComponent(nullptr)
    {
        SetName("Module1");
        Screen->AddDataModule(this);
    }
    ~TStandInModule() override { Screen->RemoveDataModule(this); }
};
