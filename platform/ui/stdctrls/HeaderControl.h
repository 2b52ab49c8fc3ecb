#pragma once
// A row of column headings: sections that can be clicked and resized by dragging their right dividers,
// drawn by the control or by the program.

#include "platform/classes/Collection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/Captions.h"

#include <memory>

class THeaderControl;

ZV_ENUM(THeaderSectionStyle, hsText, hsOwnerDraw);
ZV_ENUM(TSectionTrackState, tsTrackBegin, tsTrackMove, tsTrackEnd);

class THeaderSection : public TCollectionItem {
public:
    explicit THeaderSection(TCollection* Collection);

    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& Value);
    Integer Width() const { return width_; }
    // Kept within MinWidth..MaxWidth.
    void SetWidth(Integer Value);
    Integer MinWidth() const { return minWidth_; }
    void SetMinWidth(Integer Value);
    Integer MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(Integer Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool AllowClick() const { return allowClick_; }
    void SetAllowClick(bool Value) { allowClick_ = Value; }
    THeaderSectionStyle Style() const { return style_; }
    void SetStyle(THeaderSectionStyle Value);

    // The left and right edges in the header's client coordinates.
    Integer Left() const;
    Integer Right() const { return Left() + width_; }

    void Assign(TPersistent* Source) override;
    AnsiString DisplayName() const override;

private:
    template <class T>
    void SetValue(T& Field, const T& Value)
    {
        if (AssignIfChanged(Field, Value)) Changed(false);
    }

    AnsiString text_;
    Integer width_ = 50;
    Integer minWidth_ = 0;
    Integer maxWidth_ = 10000;
    TAlignment alignment_ = taLeftJustify;
    bool allowClick_ = true;
    THeaderSectionStyle style_ = hsText;
};

class THeaderSections : public TOwnedCollection {
public:
    explicit THeaderSections(THeaderControl* Header);
    THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
    THeaderSection* Items(Integer Index) const { return static_cast<THeaderSection*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    THeaderControl* header_;
};

using TSectionNotifyEvent = TDelegate<void(THeaderControl* HeaderControl, THeaderSection* Section)>;
using TSectionTrackEvent =
    TDelegate<void(THeaderControl* HeaderControl, THeaderSection* Section, Integer Width, TSectionTrackState State)>;
using TDrawSectionEvent =
    TDelegate<void(THeaderControl* HeaderControl, THeaderSection* Section, const TRect& Rect, bool Pressed)>;

class THeaderControl : public TCustomControl {
public:
    explicit THeaderControl(TComponent* AOwner);
    ~THeaderControl() override;

    THeaderSections* Sections() const { return sections_.get(); }
    void SetSections(THeaderSections* Value) { sections_->Assign(Value); }
    // The section under a client point's X, or null.
    THeaderSection* SectionAt(Integer X) const;

    // A click on a section that allows it, pressed and released over it.
    TSectionNotifyEvent OnSectionClick;
    // After a divider drag ends, for the section that changed width.
    TSectionNotifyEvent OnSectionResize;
    // During a divider drag: begin, every move, end, with the width the section takes.
    TSectionTrackEvent OnSectionTrack;
    // Draws the sections of style hsOwnerDraw on Canvas.
    TDrawSectionEvent OnDrawSection;

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    virtual void SectionClick(THeaderSection* Section);
    virtual void SectionResize(THeaderSection* Section);
    virtual void SectionTrack(THeaderSection* Section, Integer Width, TSectionTrackState State);
    virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);
    // The caption of a section that is not owner-drawn, after its face and edges; Rect lies inside the edges.
    virtual void DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed);
    // The section whose right divider lies within a few pixels of X, or null.
    THeaderSection* DividerAt(Integer X) const;

private:
    friend class THeaderSections;
    void PaintSection(THeaderSection* Section);
    void EndTracking();

    std::unique_ptr<THeaderSections> sections_;
    THeaderSection* tracking_ = nullptr;  // the section being resized
    Integer trackOffset_ = 0;             // from the divider to the mouse when the drag began
    THeaderSection* pressed_ = nullptr;   // the section held down for a click
    bool pressedShown_ = false;           // the mouse is over the pressed section
};
