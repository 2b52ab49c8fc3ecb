/*
 * Holds the settings of a chart's crosshairs, text labels and background image, each as a
 * persistent object with its own OnChange event. Getters return the stored field, and simple
 * setters go through a private Set template that assigns the value and supplies the callback for
 * the notification. Setters that must check or rewrite their input are defined out of line. Assign
 * copies the settings from an object of the same type but leaves the event handler alone.
 */
#pragma once
// The chart's owned settings objects: crosshairs, text labels and the background image.

#include "chart/PlotBase.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/ControlTypes.h"

#include <memory>

// Position, colour, layer and line style of one crosshair. It starts switched off, with mode_ at
// chOff, and does no drawing itself: a listener on OnChange has to act on new values.
class TCrossHair : public TPersistent {
public:
    double PosX() const { return posX_; }
    void SetPosX(double Value) { Set(posX_, Value); }
    double PosY() const { return posY_; }
    void SetPosY(double Value) { Set(posY_, Value); }
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { Set(color_, Value); }
    Integer Layer() const { return layer_; }
    // Limits the value to 1 to 16 instead of rejecting it.
    void SetLayer(Integer Value);
    TCrossHMode Mode() const { return mode_; }
    void SetMode(TCrossHMode Value) { Set(mode_, Value); }
    TPenStyle LineType() const { return lineType_; }
    void SetLineType(TPenStyle Value) { Set(lineType_, Value); }
    Integer LineWid() const { return lineWid_; }
    void SetLineWid(Integer Value) { Set(lineWid_, Value); }
    // May be left unset, as Set tests it before calling. The handler receives this object as the
    // sender.
    TNotifyEvent OnChange;

    void Assign(TPersistent* Source) override;

private:
    // T is deduced from both arguments, so the value must have exactly the field's type. New
    // setters should use this too, or the owner will not hear of their changes.
    template <class T>
    void Set(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] {
            if (OnChange) OnChange(this);
        });
    }

    double posX_ = 0;
    double posY_ = 0;
    TColor color_ = clBlack;
    // Stays within 1 to 16 because SetLayer limits its input and Assign copies from another
    // crosshair under the same rule.
    Integer layer_ = 1;
    TCrossHMode mode_ = chOff;
    TPenStyle lineType_ = psSolid;
    Integer lineWid_ = 1;
};

// Text label with position, shadow, colours, alignment and a font of its own. Its notifications
// all run through Changed, whether they come from a setter or from the font.
class TCustomTextLabel : public TPersistent {
public:
    TCustomTextLabel();
    ~TCustomTextLabel() override;

    double PosX() const { return posX_; }
    void SetPosX(double Value) { Set(posX_, Value); }
    double PosY() const { return posY_; }
    void SetPosY(double Value) { Set(posY_, Value); }
    Integer Layer() const { return layer_; }
    // Ignores values outside 1 to 16 and keeps the current layer.
    void SetLayer(Integer Value);
    Integer ShadowDx() const { return shadowDx_; }
    void SetShadowDx(Integer Value) { Set(shadowDx_, Value); }
    Integer ShadowDy() const { return shadowDy_; }
    void SetShadowDy(Integer Value) { Set(shadowDy_, Value); }
    TColor ColorShadow() const { return colorShadow_; }
    void SetColorShadow(TColor Value) { Set(colorShadow_, Value); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value) { Set(alignment_, Value); }
    TVerticalAlignment VerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(TVerticalAlignment Value) { Set(verticalAlignment_, Value); }
    TTxtLblAttachMode AttachToData() const { return attachToData_; }
    void SetAttachToData(TTxtLblAttachMode Value) { Set(attachToData_, Value); }
    TColor ColorBkg() const { return colorBkg_; }
    void SetColorBkg(TColor Value) { Set(colorBkg_, Value); }
    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor Value) { Set(colorBorder_, Value); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value) { Set(transparent_, Value); }
    // The label keeps ownership, so the pointer is valid only as long as the label lives. Edits
    // made through it are reported by the font's OnChange.
    TFont* Font() const { return font_.get(); }
    // Copies from Value and does not take ownership of it.
    void SetFont(TFont* Value);
    const AnsiString& Caption() const { return caption_; }
    // Control characters other than the line feed become spaces.
    void SetCaption(const AnsiString& Value);
    TTxtLblMode Mode() const { return mode_; }
    void SetMode(TTxtLblMode Value) { Set(mode_, Value); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { Set(visible_, Value); }
    TNotifyEvent OnChange;

    void Assign(TPersistent* Source) override;

private:
    // Works like the template in TCrossHair but calls Changed, the same exit the font binding
    // uses.
    template <class T>
    void Set(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] { Changed(); });
    }
    // Raises OnChange if a handler is set. It does not test whether anything differs.
    void Changed();

    double posX_ = 100;
    double posY_ = 10;
    Integer layer_ = 1;
    Integer shadowDx_ = 0;
    Integer shadowDy_ = 0;
    TColor colorShadow_ = 8421504;
    TAlignment alignment_ = taCenter;
    TVerticalAlignment verticalAlignment_ = vaBottom;
    TTxtLblAttachMode attachToData_ = tlamNone;
    TColor colorBkg_ = 12632256;
    TColor colorBorder_ = 0;
    bool transparent_ = false;
    // Created in the constructor and not replaced afterwards; SetFont and Assign only change its
    // content, so Font() does not return null.
    std::unique_ptr<TFont> font_;
    AnsiString caption_;
    TTxtLblMode mode_ = tlsimple;
    bool visible_ = true;
};

// Adds no members. It is the type under which the label's properties are published, while the base
// class is registered with none.
class TTextLabel : public TCustomTextLabel {
};

// Name, fill mode and target area of the background image. It stores only the file name and the
// settings; no image data is held here.
class TBakGndImg : public TPersistent {
public:
    const AnsiString& Name() const { return name_; }
    // Without IncludePath only the file name part is stored.
    void SetName(const AnsiString& Value);
    bool IncludePath() const { return includePath_; }
    // Also shortens the stored name when switched off, and raises OnChange on each call, even if
    // the flag keeps its value.
    void SetIncludePath(bool Value);
    TBkgFill FillMode() const { return fillMode_; }
    void SetFillMode(TBkgFill Value) { Set(fillMode_, Value); }
    TBGAreaMode AreaMode() const { return areaMode_; }
    void SetAreaMode(TBGAreaMode Value) { Set(areaMode_, Value); }
    TColor AreaColor() const { return areaColor_; }
    void SetAreaColor(TColor Value) { Set(areaColor_, Value); }
    double AreaLeft() const { return areaLeft_; }
    void SetAreaLeft(double Value) { Set(areaLeft_, Value); }
    double AreaRight() const { return areaRight_; }
    void SetAreaRight(double Value) { Set(areaRight_, Value); }
    double AreaTop() const { return areaTop_; }
    void SetAreaTop(double Value) { Set(areaTop_, Value); }
    double AreaBottom() const { return areaBottom_; }
    void SetAreaBottom(double Value) { Set(areaBottom_, Value); }
    // Forgets the name without telling the owner (after a failed load).
    void ClearNameQuietly() { name_.clear(); }
    TNotifyEvent OnChange;

    void Assign(TPersistent* Source) override;

private:
    // Same pattern as in TCrossHair. SetIncludePath and ClearNameQuietly bypass it, the first to
    // change two fields with one notification, the second to give none.
    template <class T>
    void Set(T& Field, const T& Value)
    {
        AssignAndNotify(Field, Value, [this] {
            if (OnChange) OnChange(this);
        });
    }

    AnsiString name_;
    // While this is false, name_ holds a bare file name: SetName and SetIncludePath both strip the
    // path.
    bool includePath_ = false;
    TBkgFill fillMode_ = bfStretch;
    TBGAreaMode areaMode_ = bamNone;
    TColor areaColor_ = 14540253;
    // The default area runs from -1 to 1 in both directions, with the top above the bottom in
    // value. The setters do not enforce an order between opposite edges.
    double areaLeft_ = -1;
    double areaRight_ = 1;
    double areaTop_ = 1;
    double areaBottom_ = -1;
};
