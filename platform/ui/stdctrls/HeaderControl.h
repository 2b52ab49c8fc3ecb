#pragma once
// A row of column headings: sections that can be clicked and resized by dragging their right dividers,
// drawn by the control or by the program. With DragReorder a section is moved by dragging its caption:
// the display order then differs from the sections' order in the collection.

#include "platform/classes/Collection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/Captions.h"

#include <memory>
#include <vector>

class THeaderControl;
class TCustomImageList;

ZV_ENUM(THeaderSectionStyle, hsText, hsOwnerDraw);
// hsButtons: a pressed section looks pressed; hsFlat: thin edges, no pressed look.
ZV_ENUM(THeaderStyle, hsButtons, hsFlat);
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
    // In the header's Images; -1 for none.
    Integer ImageIndex() const { return imageIndex_; }
    void SetImageIndex(Integer Value);

    // The left and right edges in the header's client coordinates, in the display order.
    Integer Left() const;
    Integer Right() const { return Left() + width_; }

    void Assign(TPersistent* Source) override;
    AnsiString DisplayName() const override;

private:
    friend class THeaderControl;
    template <class T>
    void SetValue(T& Field, const T& Value)
    {
        if (AssignIfChanged(Field, Value)) Changed(false);
    }
    // Shown before Other while the header reorders.
    bool ShownBefore(const THeaderSection* Other, Integer MyIndex, Integer OtherIndex) const;

    AnsiString text_;
    Integer width_ = 50;
    Integer minWidth_ = 0;
    Integer maxWidth_ = 10000;
    TAlignment alignment_ = taLeftJustify;
    bool allowClick_ = true;
    THeaderSectionStyle style_ = hsText;
    Integer imageIndex_ = -1;
    Integer order_ = 0;  // the display order key while reordering; ties go by index
};

class THeaderSections : public TOwnedCollection {
public:
    explicit THeaderSections(THeaderControl* Header);
    THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
    THeaderSection* Items(Integer Index) const { return static_cast<THeaderSection*>(TCollection::Items(Index)); }
    THeaderControl* Header() const { return header_; }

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
using TSectionDragEvent =
    TDelegate<void(TObject* Sender, THeaderSection* FromSection, THeaderSection* ToSection, bool& AllowDrag)>;

class THeaderControl : public TCustomControl {
public:
    explicit THeaderControl(TComponent* AOwner);
    ~THeaderControl() override;

    THeaderSections* Sections() const { return sections_.get(); }
    void SetSections(THeaderSections* Value) { sections_->Assign(Value); }
    // The section under a client point's X, or null.
    THeaderSection* SectionAt(Integer X) const;

    THeaderStyle Style() const { return style_; }
    void SetStyle(THeaderStyle Value);
    // The caption of the section under the mouse is drawn in the hot-light colour.
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool Value);
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    // Sections can be moved by dragging their captions; switching it restores the collection's order.
    bool DragReorder() const { return dragReorder_; }
    void SetDragReorder(bool Value);
    // The sections' indices in the display order.
    std::vector<Integer> OrderArray() const;

    // A click on a section that allows it, pressed and released over it.
    TSectionNotifyEvent OnSectionClick;
    // After a divider drag ends, for the section that changed width.
    TSectionNotifyEvent OnSectionResize;
    // During a divider drag: begin, every move, end, with the width the section takes.
    TSectionTrackEvent OnSectionTrack;
    // Draws the sections of style hsOwnerDraw on Canvas.
    TDrawSectionEvent OnDrawSection;
    // A dragged section is dropped on the place of ToSection; clearing AllowDrag keeps the order.
    TSectionDragEvent OnSectionDrag;
    // After every section drag, moved or not.
    TNotifyEvent OnSectionEndDrag;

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
    virtual void SectionDrag(THeaderSection* FromSection, THeaderSection* ToSection, bool& AllowDrag);
    virtual void SectionEndDrag();
    // The caption of a section that is not owner-drawn, after its face and edges; Rect lies inside the edges.
    virtual void DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed);
    // The section whose right divider lies within a few pixels of X, or null.
    THeaderSection* DividerAt(Integer X) const;
    // What a section's image takes before its caption: the image width + 1, or 0 without an image.
    Integer SectionImageSpace(const THeaderSection* Section) const;
    // The section's image, when it has one, with its top-left corner at X, Y.
    void DrawSectionImage(TCanvas* Canvas, const THeaderSection* Section, Integer X, Integer Y) const;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseLeave() override;

private:
    friend class THeaderSections;
    void PaintSection(THeaderSection* Section);
    void EndTracking();
    // Starts moving the pressed section once the mouse went far enough; true while it moves.
    bool DragSection(Integer X);
    void DropSection(Integer X);
    void SetHotSection(THeaderSection* Section);
    // Drops the references to sections no longer in the collection.
    void ForgetRemovedSections();

    std::unique_ptr<THeaderSections> sections_;
    THeaderSection* tracking_ = nullptr;  // the section being resized
    Integer trackOffset_ = 0;             // from the divider to the mouse when the drag began
    THeaderSection* pressed_ = nullptr;   // the section held down for a click
    bool pressedShown_ = false;           // the mouse is over the pressed section
    THeaderSection* dragged_ = nullptr;   // the section pressed on a reordering header
    Integer dragStartX_ = 0;
    bool dragging_ = false;          // it has left its place
    THeaderSection* hot_ = nullptr;  // under the mouse, with HotTrack
    THeaderStyle style_ = hsButtons;
    bool hotTrack_ = false;
    bool dragReorder_ = false;
    TCustomImageList* images_ = nullptr;
};
