#pragma once
// The XP-look push button: gradient faces, a dark rounded border, a glyph beside, above or below the
// caption, a pressed look, and the default and cancel roles of Enter and Escape.

#include "controls/extended/QxXPCore.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/ActnList.h"
#include "storage/QxComponentUtils.h"

#include <memory>

ZV_ENUM(TQxXPLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);

class TQxXPCustomButton : public TQxXPCustomStyleControl {
public:
    explicit TQxXPCustomButton(TComponent* AOwner);
    ~TQxXPCustomButton() override;

    bool AutoGray() const { return autoGray_; }
    virtual void SetAutoGray(bool Value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }
    bool Default() const { return default_; }
    virtual void SetDefault(bool Value);
    TQxPicture* Glyph() const { return glyph_.get(); }
    virtual void SetGlyph(TQxPicture* Value);
    TQxXPLayout Layout() const { return layout_; }
    virtual void SetLayout(TQxXPLayout Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    virtual void SetShowAccelChar(bool Value);
    bool ShowFocusRect() const { return showFocusRect_; }
    virtual void SetShowFocusRect(bool Value);
    bool SmoothEdges() const { return smoothEdges_; }
    virtual void SetSmoothEdges(bool Value);
    Byte Spacing() const { return spacing_; }
    virtual void SetSpacing(Byte Value);
    bool WordWrap() const { return wordWrap_; }
    virtual void SetWordWrap(bool Value);
    // The latched pressed look.
    bool Down() const { return down_; }
    // The index into the action's image list that the button draws; -1 for none.
    Integer ImageIndex() const { return imageIndex_; }

    void WndProc(TMessage& Message) override;

protected:
    // The coloured ring of the hot, focused or default button.
    bool IsSpecialDrawState(bool IgnoreDefault);
    void HookResized() override;
    void HookFocusedChanged() override;
    void Paint() override;
    void PaintFace(bool Pressed);
    void PaintContent(bool Pressed);
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    // A change of the action, its image index included, redraws the button; the button follows the changes
    // of the action's image list from then on.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    std::unique_ptr<TControlActionLink> CreateActionLink() override;

    bool down_ = false;

private:
    friend class TQxXPCustomButtonActionLink;
    struct TFaces;
    void ImageListChange(TObject* Sender);
    void BuildFaces();
    void GlyphChanged(TObject* Sender) { PropertyRedraw(); }
    // The action's list image when its index lies in the list, else a copy of the glyph; greyed when disabled
    // and AutoGray is set; null when there is none.
    std::unique_ptr<TGraphic> PictureToDraw();
    bool DialogKey(Word Key);
    template <class T>
    void SetAndRedraw(T& Field, T Value);

    bool autoGray_ = true;
    bool cancel_ = false;
    bool default_ = false;
    std::unique_ptr<TQxPicture> glyph_;
    TQxXPLayout layout_ = blGlyphLeft;
    bool showAccelChar_ = true;
    bool showFocusRect_ = false;
    bool smoothEdges_ = true;
    Byte spacing_ = 3;
    bool wordWrap_ = true;
    bool spaceDown_ = false;  // the Space press that set the clicked state has not been released yet
    std::unique_ptr<TFaces> faces_;
    TChangeLink imageChangeLink_;
    Integer imageIndex_ = -1;
};

// The button's link to its action: the action's image index becomes the button's.
class TQxXPCustomButtonActionLink : public TControlActionLink {
public:
    explicit TQxXPCustomButtonActionLink(TQxXPCustomButton* AClient);
    ~TQxXPCustomButtonActionLink() override;
    bool IsImageIndexLinked() const override { return true; }
    void SetImageIndex(Integer Value) override;

private:
    TQxXPCustomButton* button_;
};

class TQxXPButton : public TQxXPCustomButton {
public:
    explicit TQxXPButton(TComponent* AOwner) : TQxXPCustomButton(AOwner) {}
    void SetDown(bool Value);
};
