// The typed edit's look: focus, modified, error and disabled colours, the flat line, the empty-text
// prompt, the caption label and the link look with its click.

#include "controls/styled/StyDraw.h"
#include "controls/styled/StyEdit.h"
#include "platform/graphics/Frames.h"
#include "platform/ui/Forms.h"
#include "platform/os/ShellOpen.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Cursors.h"

namespace {

// Values without a case of their own, eaDefault among them, align left.
TAlignment AlignmentOf(TEditAlign Align)
{
    switch (Align) {
        case eaRight:
            return taRightJustify;
        case eaCenter:
            return taCenter;
        default:
            return taLeftJustify;
    }
}

// The address a link text opens: "www." gets "http://", a bare address with "@" gets "mailto:".
AnsiString LinkAddress(const AnsiString& Text)
{
    const AnsiString t = Trim(Text);
    if (StartsText(t, "www.")) return "http://" + t;
    if (t.find("://") != AnsiString::npos) return t;
    if (t.find('@', 1) != AnsiString::npos && t.find('@') != 0) return "mailto:" + t;
    return t;
}

}  // namespace

bool TStyEdit::TextIsLink(const AnsiString& Value) const
{
    // The search for "@" starts at the second character, so "a@b" counts as a link and "@ab" does
    // not.
    return Value.find("://") != AnsiString::npos || (Value.size() > 1 && Value.find('@', 1) != AnsiString::npos) ||
           StartsText(Value, "www.");
}

void TStyEdit::SetColor(TColor Value)
{
    // normalColor_ records the program's colour in every state, and the edit falls back to it when
    // an error clears or the edit is enabled again. While focused, the colour also goes to look_,
    // or Exit would bring back the one from before. A disabled edit outside loading just records
    // it, and SetEnabled applies it later.
    normalColor_ = Value;
    if (Focused()) look_.RememberColor(Value);
    if (Enabled() || ComponentState().Contains(csLoading)) TCustomEdit::SetColor(Value);
}

void TStyEdit::SetEnabled(bool Value)
{
    if (Value == Enabled()) return;
    TCustomEdit::SetEnabled(Value);
    if (ComponentState().Contains(csLoading)) return;
    // This calls the base setter on purpose: the edit's own SetColor would store the disabled
    // colour in normalColor_ and lose the one to come back.
    TCustomEdit::SetColor(Value ? normalColor_ : disabledColor_);
    label_.SyncEnabled();
}

void TStyEdit::SetDisabledColor(TColor Value)
{
    disabledColor_ = Value;
    if (!Enabled()) TCustomEdit::SetColor(Value);
}

void TStyEdit::VisibleChanged()
{
    TCustomEdit::VisibleChanged();
    label_.SyncVisible();
}

void TStyEdit::BoundsChanged(bool Moved, bool Sized)
{
    TCustomEdit::BoundsChanged(Moved, Sized);
    label_.Reposition();
}

void TStyEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomEdit::Notification(AComponent, Operation);
    // opRemove announces that AComponent is going away, so the label must not hold on to a pointer
    // to it.
    if (Operation == opRemove) label_.Forget(AComponent);
}

void TStyEdit::SetEditAlign(TEditAlign Value)
{
    editAlign_ = Value;
    ApplyAlignment(Value);
}

// Changes the shown alignment without touching editAlign_. The focus look relies on this: it
// applies focusAlign_ through here, and RemoveFocusLook returns to editAlign_.
void TStyEdit::ApplyAlignment(TEditAlign Value)
{
    SetAlignment(AlignmentOf(Value));
}

void TStyEdit::SetFlat(bool Value)
{
    if (flat_ == Value) return;
    flat_ = Value;
    // While loading, the flag alone is stored; colour and border style stay as they are.
    if (ComponentState().Contains(csLoading)) return;
    if (Value) {
        // The parent's colour goes in through the base setter, so normalColor_ survives for the
        // switch back to the non-flat look below.
        if (flatParentColor_ && Parent()) TCustomEdit::SetColor(Parent()->Brush()->Color());
        SetBorderStyle(bsNone);
    } else {
        TCustomEdit::SetColor(normalColor_);
        SetBorderStyle(bsSingle);
    }
    Invalidate();
}

void TStyEdit::SetFlatLineColor(TColor Value)
{
    flatLineColor_ = Value;
    Invalidate();
}

void TStyEdit::SetSoftBorder(bool Value)
{
    softBorder_ = Value;
    Invalidate();
}

void TStyEdit::SetEmptyText(const AnsiString& Value)
{
    emptyText_ = Value;
    Invalidate();
}

void TStyEdit::SetShowURL(bool Value)
{
    showURL_ = Value;
    UpdateLinkLook();
}

void TStyEdit::MarkModified(bool Value)
{
    if (ComponentState().Contains(csLoading) || ReadOnly()) return;
    // An error's font colour takes precedence over the modified colour, but the modified flag
    // below is set either way.
    if (showModified_ && !errorShown_) Font()->SetColor(Value ? modifiedColor_ : normalFontColor_);
    SetModified(Value);
}

void TStyEdit::UpdateLinkLook()
{
    const bool link = showURL_ && TextIsLink(Text());
    // Font and cursor are touched just when the text turns into a link or stops being one, not on
    // every keystroke. linkShown_ holds the state last applied.
    if (link == linkShown_) return;
    linkShown_ = link;
    TFontStyles style = Font()->Style();
    if (link) {
        style << fsUnderline;
        Font()->SetColor(urlColor_);
    } else {
        style >> fsUnderline;
        Font()->SetColor(normalFontColor_);
    }
    Font()->SetStyle(style);
    SetCursor(link ? crHandPoint : crIBeam);
}

void TStyEdit::UpdateErrorState()
{
    if (!showError_ || ComponentState().Contains(csLoading)) return;
    const bool error = !CheckValue(Text());
    // Colours change when validity flips and not otherwise, so typing on within an invalid text
    // leaves them alone.
    if (error == errorShown_) return;
    errorShown_ = error;
    if (error) {
        TCustomEdit::SetColor(errorColor_);
        Font()->SetColor(errorFontColor_);
        return;
    }
    // The colours to return to depend on the focus at this moment, as it may have come or gone
    // while the error showed. A focus colour of clNone means the normal one is used.
    const bool focusLook = Focused();
    TCustomEdit::SetColor(focusLook && look_.FocusColor() != clNone ? look_.FocusColor() : normalColor_);
    Font()->SetColor(focusLook && focusFontColor_ != clNone ? focusFontColor_ : normalFontColor_);
}

void TStyEdit::Change()
{
    // While swallowChange_ is set, neither the looks are updated nor the base's Change runs.
    if (swallowChange_) return;
    // The link look goes first: if the same change makes the text both a link and invalid, the
    // error's font colour is set last and wins.
    UpdateLinkLook();
    UpdateErrorState();
    TCustomEdit::Change();
}

void TStyEdit::ApplyFocusLook()
{
    // The error colour is not the one to come back.
    look_.Enter(errorShown_ ? normalColor_ : Color(), [this](TColor Value) {
        // The focus colour is held back while an error shows. UpdateErrorState puts it in if the
        // text becomes valid while the edit still has the focus.
        if (!errorShown_) TCustomEdit::SetColor(Value);
    });
    // With showModified_ on, the font colour belongs to MarkModified, so the focus look leaves it
    // alone here and in RemoveFocusLook.
    if (!errorShown_ && !showModified_) {
        normalFontColor_ = Font()->Color();
        if (!linkShown_ && focusFontColor_ != clNone) Font()->SetColor(focusFontColor_);
    }
    if (focusLabel_) label_.SetBold(true);
    // Width is changed relative to its present value, so this method and RemoveFocusLook must run
    // in pairs. With an increment of 20 a width of 100 goes to 120 and back; a second call in a
    // row would give 140.
    if (focusWidthInc_) SetWidth(Width() + focusWidthInc_);
    if (focusAlign_ != eaDefault) ApplyAlignment(focusAlign_);
    // PaintBorder draws the frame on the window canvas, at the edge of the whole window, so the
    // non-client part is refreshed in addition to Invalidate.
    if (look_.Framed()) UpdateNonClient();
    Invalidate();
}

void TStyEdit::RemoveFocusLook()
{
    look_.Exit([this](TColor Value) {
        if (!errorShown_) TCustomEdit::SetColor(Value);
    });
    if (!errorShown_ && !showModified_ && !linkShown_) Font()->SetColor(normalFontColor_);
    if (focusLabel_) label_.SetBold(false);
    if (focusWidthInc_) SetWidth(Width() - focusWidthInc_);
    if (focusAlign_ != eaDefault) ApplyAlignment(editAlign_);
    if (look_.Framed()) UpdateNonClient();
    Invalidate();
}

void TStyEdit::OpenLinkText()
{
    bool show = true;
    // The handler runs before anything opens, and the address is opened only if show is still true
    // afterwards.
    if (OnURLClick) OnURLClick(this, Text(), show);
    if (show) OpenLink(LinkAddress(Text()));
}

void TStyEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Read before the base handles the press, which may itself bring the focus. A click that
    // merely focuses the edit therefore doesn't open the link; a click on the already focused edit
    // does.
    const bool wasFocused = Focused();
    // A press inside the selection may start dragging it; the selection stays.
    if (Button == mbLeft && wasFocused && oleDropSource_ && InSelection(CharAtPos({X, Y}))) {
        // Returning here keeps the press from the base class, which would otherwise place the
        // caret and drop the selection.
        dragPending_ = true;
        return;
    }
    TCustomEdit::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && linkShown_ && wasFocused) OpenLinkText();
}

void TStyEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && dragPending_) {
        dragPending_ = false;
        // The base never saw this press, so the caret is placed now, at the point of release.
        SetCaret(CharAtPos({X, Y}));
    }
    TCustomEdit::MouseUp(Button, Shift, X, Y);
    KeepSelectionInValue();
}

void TStyEdit::MouseEnter()
{
    if (autoFocus_ && !ComponentState().Contains(csDesigning) && CanFocus() && !Focused()) SetFocus();
    if (Enabled()) mouseOver_ = true;
    // PaintBorder looks at mouseOver_ only together with focusBorder_, so without it there is
    // nothing to repaint.
    if (focusBorder_) Invalidate();
    TCustomEdit::MouseEnter();
}

void TStyEdit::MouseLeave()
{
    if (Enabled()) mouseOver_ = false;
    if (focusBorder_) Invalidate();
    TCustomEdit::MouseLeave();
}

TRect TStyEdit::DefaultTextRect() const
{
    TRect r = TCustomEdit::DefaultTextRect();
    if (!Ctl3D()) r.Left += 2;
    // The flat insets add to the one above: without Ctl3D the text starts 4 pixels further right.
    // Top and bottom are set outright, so a client height of 21 gives rows 4 to 17.
    if (flat_) {
        r.Left += 2;
        r.Right -= 2;
        r.Top = 4;
        r.Bottom = ClientHeight() - 4;
    }
    return r;
}

void TStyEdit::SetTransparent(bool Value)
{
    transparent_ = Value;
    Invalidate();
}

void TStyEdit::SetErrorMarkerPos(Integer Value)
{
    errorMarkerPos_ = Value;
    Invalidate();
}

void TStyEdit::SetErrorMarkerLen(Integer Value)
{
    errorMarkerLen_ = Value;
    Invalidate();
}

void TStyEdit::PaintTextBackground(TCanvas& Canvas)
{
    if (!PaintTransparentBackground(*this, Canvas, transparent_)) TCustomEdit::PaintTextBackground(Canvas);
}

void TStyEdit::PaintWindow(HDC DC)
{
    TCustomEdit::PaintWindow(DC);
    PaintExtras(*DC);
}

void TStyEdit::PaintErrorMarker(TCanvas& Canvas)
{
    const Integer length = Model().TextLength();
    const Integer from = std::clamp(errorMarkerPos_, 0, length);
    // The sum is formed in 64 bits because position plus length could overflow an Integer. With 5
    // characters, position 3 and length 4, the marker runs from 3 to 5.
    const auto to = static_cast<Integer>(std::clamp<Int64>(Int64{errorMarkerPos_} + errorMarkerLen_, 0, length));
    Canvas.Font()->Assign(Font());
    const Integer y = PosOfChar(from).Y + Canvas.TextHeight("gh") + 2;
    const Integer left = PosOfChar(from).X, right = PosOfChar(to).X + (to == length ? 4 : 0);
    std::vector<TPoint> zigzag;
    // A point every 3 pixels, alternating between y and y + 3: from 10 to 20 the points lie at x =
    // 10, 13, 16 and 19. A range narrower than 3 pixels gives a single point, and nothing is
    // drawn.
    for (Integer x = left, step = 0; x <= right; x += 3, ++step) zigzag.push_back({x, y + (step % 2) * 3});
    if (zigzag.size() < 2) return;
    Canvas.Pen()->SetColor(clRed);
    Canvas.Pen()->SetWidth(2);
    Canvas.Polyline(zigzag);
    Canvas.Pen()->SetWidth(1);
}

void TStyEdit::PaintBorder()
{
    if (!HandleAllocated() || ComponentState().Contains(csDesigning)) return;
    const bool highlighted = focusBorder_ && (mouseOver_ || (Screen && Screen->ActiveControl() == this));
    if (Enabled() && !flat_ && !highlighted && !look_.Framed()) return;
    TCanvas& canvas = *WindowCanvas();
    TRect r = Rect(0, 0, Width(), Height());
    // A focus frame takes precedence over the highlight and the flat edge, even without the focus,
    // when PaintFrame draws nothing.
    if (look_.Framed()) return look_.PaintFrame(canvas, r, Focused());
    // Disabled edits keep the platform's border: no version 6 common controls here.
    if (!Enabled()) return;
    if (highlighted) {
        // BF_ADJUST shrinks r to the inside of the edge, so the face-coloured frame that follows
        // lies one pixel further in.
        DrawEdge(&canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        FrameInColor(canvas, r, clBtnFace);
    } else if (focusBorder_) {
        // A flat edit waiting for the highlight: its edge in the parent's colour (without FocusBorder the
        // flat line is its look).
        const TColor parent = Parent() ? Parent()->Brush()->Color() : clBtnFace;
        FrameInColor(canvas, r, parent);
        InflateRect(r, -1, -1);
        FrameInColor(canvas, r, parent);
    }
}

void TStyEdit::HintMessage(THintInfo& Info)
{
    if (!hintShowLargeText_) return;
    TCanvas& canvas = *DeviceCanvas();
    canvas.Font()->Assign(Font());
    // Text that fits leaves the hint as it was. Otherwise the full text is shown from the client
    // area's top left corner, over the edit itself.
    if (canvas.TextWidth(WindowText()) <= ClientWidth()) return;
    Info.HintStr = WindowText();
    Info.HintPos = ClientToScreen({0, 0});
}

void TStyEdit::PaintExtras(TCanvas& Canvas)
{
    const TRect text = TextRect();
    if (flat_ && !focusBorder_) {
        const TColor line = Enabled() ? flatLineColor_ : TColor(0x808080);
        if (softBorder_ && line != clNone) {
            Canvas.Pen()->SetColor(line);
            Canvas.Brush()->SetStyle(bsClear);
            // Subtracting 2 and 4 takes back the flat insets of DefaultTextRect, so with Top at 4
            // the box starts in row 0.
            Canvas.Rectangle(text.Left - 2, text.Top - 4, ClientWidth(), ClientHeight());
        } else if (!softBorder_) {
            PaintFlatLine(Canvas, line, text.Left - 2, ClientWidth(), ClientHeight() - 1);
        }
    }
    // A negative dropCaret_ means there is no drop position to show; otherwise a bar one pixel
    // wide marks it.
    if (dropCaret_ >= 0) {
        const TPoint at = PosOfChar(dropCaret_);
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(Font()->Color());
        Canvas.FillRect(Rect(at.X, at.Y, at.X + 1, at.Y + LineHeight()));
    }
    if (errorMarkerLen_ > 0 && !Focused()) PaintErrorMarker(Canvas);
    if (!emptyText_.empty() && !Focused() && Model().TextLength() == 0) {
        Canvas.Font()->Assign(Font());
        Canvas.Font()->SetColor(TColor(0x808080));
        Canvas.SetBkMode(TRANSPARENT);
        Canvas.TextOut(2, 2, emptyText_);
    }
}
