/*
 * Holds the settings that decide how these controls look and how much room they leave for
 * children. The TCustom classes carry all the state and behaviour, and TPanel and TGroupBox add
 * just a constructor, so that properties can be published for them separately. Setters are the way
 * to change a field, since they also trigger the repaint, realignment or new window that the
 * change needs.
 */
#pragma once
// Containers and frames: the bevelled panel, the group box with its caption on an etched frame, and the
// bevel, a window-less line or box.

#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/Captions.h"

// bvNone takes no room, while bvSpace takes as much as a visible bevel but is painted in the
// panel's own colour.
ZV_ENUM(TPanelBevel, bvNone, bvLowered, bvRaised, bvSpace);
ZV_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer);
ZV_ENUM(TBevelStyle, bsLowered, bsRaised);

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);

    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel Value);
    Integer BevelWidth() const { return bevelWidth_; }
    // At least 1.
    void SetBevelWidth(Integer Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    // bsNone or bsSingle (a sunken client edge).
    void SetBorderStyle(TBorderStyle Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;

private:
    void BevelsChanged();
    // The total thickness of both bevels on one side, in pixels.
    Integer BevelSize() const;

    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    // Applies to each bevel separately, so two bevels take twice this width.
    Integer bevelWidth_ = 1;
    // Read when the window is created, not while painting.
    TBorderStyle borderStyle_ = bsNone;
    TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    void WndProc(TMessage& Message) override;

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;

private:
    // Measured afresh at each call, so it follows the caption and font without a cached value to
    // update.
    Integer CaptionHeight() const;
    void DialogChar(TMessage& Message);
};

class TGroupBox : public TCustomGroupBox {
public:
    explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};
