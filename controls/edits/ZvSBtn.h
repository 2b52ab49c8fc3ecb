#pragma once
// The buttons an edit carries at its right edge: a collection of items, each backed by a speed button that
// the edit parents. A click reaches the item's OnClick, then the edit.

#include "controls/framework/ZvSpeedButton.h"
#include "platform/classes/Collection.h"

class TZvCustomEdit;
class TZvSpecialButton;

using TZvOnCustomBtnClick = TDelegate<void(TObject* Sender, Integer Index)>;

class TZvSpecialButton : public TCollectionItem {
public:
    explicit TZvSpecialButton(TCollection* Collection);
    ~TZvSpecialButton() override;

    TZvSpeedButton* SpeedButton() const { return button_; }
    const AnsiString& Caption() const { return button_->Caption(); }
    void SetCaption(const AnsiString& Value) { button_->SetCaption(Value); }
    const AnsiString& Hint() const { return button_->Hint(); }
    void SetHint(const AnsiString& Value) { button_->SetHint(Value); }
    TBitmap* Glyph() const { return button_->Glyph(); }
    void SetGlyph(TBitmap* Value) { button_->SetGlyph(Value); }
    TZvPNGObject* PngGlyph() const { return button_->PngGlyph(); }
    void SetPngGlyph(TZvPNGObject* Value) { button_->SetPngGlyph(Value); }
    bool UsePngGlyph() const { return button_->UsePngGlyph(); }
    void SetUsePngGlyph(bool Value) { button_->SetUsePngGlyph(Value); }
    TZvButtonLayout* Layout() const { return button_->ButtonLayout(); }
    void SetLayout(TZvButtonLayout* Value) { button_->SetButtonLayout(Value); }
    TFont* Font() const { return button_->Font(); }
    void SetFont(TFont* Value) { button_->SetFont(Value); }
    TZvFxCaption* FontFX() const { return button_->FontFX(); }
    void SetFontFX(TZvFxCaption* Value) { button_->SetFontFX(Value); }
    bool ParentFont() const { return button_->ParentFont(); }
    void SetParentFont(bool Value) { button_->SetParentFont(Value); }
    bool Enabled() const { return button_->Enabled(); }
    void SetEnabled(bool Value) { button_->SetEnabled(Value); }
    TCursor Cursor() const { return button_->Cursor(); }
    void SetCursor(TCursor Value) { button_->SetCursor(Value); }
    Integer GroupIndex() const { return button_->GroupIndex(); }
    void SetGroupIndex(Integer Value) { button_->SetGroupIndex(Value); }
    bool AllowAllUp() const { return button_->AllowAllUp(); }
    void SetAllowAllUp(bool Value) { button_->SetAllowAllUp(Value); }
    TZvThemeMode ThemeMode() const { return button_->ThemeMode(); }
    void SetThemeMode(TZvThemeMode Value) { button_->SetThemeMode(Value); }
    TCustomImageList* ImageList() const { return button_->ImageList(); }
    void SetImageList(TCustomImageList* Value) { button_->SetImageList(Value); }
    Integer ImageIndexOf(Integer Which) const { return button_->ImageIndexOf(Which); }
    void SetImageIndexOf(Integer Which, Integer Value) { button_->SetImageIndexOf(Which, Value); }

    TZvOnCustomBtnClick OnClick;

private:
    TZvCustomEdit* Edit() const;
    void ButtonClick(TObject* Sender);

    TZvSpeedButton* button_ = nullptr;
};

class TZvSpecialButtons : public TOwnedCollection {
public:
    explicit TZvSpecialButtons(TZvCustomEdit* Edit);

    TZvCustomEdit* Edit() const { return edit_; }
    // The edit is going: the buttons go without laying it out.
    void Detach() { edit_ = nullptr; }
    TZvSpecialButton* Items(Integer Index) const { return static_cast<TZvSpecialButton*>(TCollection::Items(Index)); }
    TZvSpecialButton* Add() { return static_cast<TZvSpecialButton*>(TCollection::Add()); }
    // The speed button of item Index; null while the item is still being made.
    TZvSpeedButton* SpeedButton(Integer Index) const;

    TNotifyEvent OnUpdate;

protected:
    // The edit lays its text rectangle and the buttons out anew.
    void Update(TCollectionItem* Item) override;

private:
    TZvCustomEdit* edit_;
};
