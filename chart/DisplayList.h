#pragma once
// The chart's display list: drawing items in world units, each on one of 16 layers.

#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/rtl/HugePageAllocator.h"

#include <array>
#include <vector>

struct TDisplayItem {
    double X = 0;
    double Y = 0;
    double X2 = 0;
    double Y2 = 0;
    TColor Color = 0;
    TColor FillColor = 0;
    TColor FrameColor1 = 0;
    TColor FrameColor2 = 0;
    Byte PenStyle = psSolid;
    Integer LineWidth = 1;
    Byte ItemClass = 0;
    Byte Kind = 0;
    Integer Layer = 1;
    bool NoFill = false;
    Byte FrameStyle = 2;
    std::array<char, 18> Text{};  // at most 17 characters and a terminating zero
    Integer Size = 0;
    Integer Depth = 0;
    Byte Align = 0;
};

// Stores Text in the item, cut to 17 characters.
void SetItemText(TDisplayItem& Item, const AnsiString& Text);

inline constexpr Byte dkMark = 1, dkLine = 2, dkLineTo = 3, dkRect = 4, dkBar = 5, dkBar3D = 6, dkText = 7,
                      dkMoveTo = 8, dkEllipse = 9, dkMoveRel = 12, dkLineRel = 13, dkArrow = 14, dkTextRel = 15,
                      dkRectPix = 16;

// The items of one or more charts, in blocks that are never moved: each new block is as large as all before
// it together (at least AllocSize), so the capacity doubles as the list grows and no item is copied. An item
// is kept as the fields every kind uses; the fields of the shapes, texts and bars are kept apart, for the
// items whose values there differ from a new item's, so that a long tool path takes little memory.
class TDisplayList {
public:
    Integer Count() const { return count_; }
    Integer Capacity() const { return capacity_; }
    Integer AllocSize() const { return allocSize_; }
    // Values outside 1..1000000 are ignored.
    void SetAllocSize(Integer Value);
    TDisplayItem operator[](Integer Index) const;
    void Add(const TDisplayItem& Item);
    void Clear();
    // Counts the clearings, so that a chart notices that the items it drew are gone.
    Integer Generation() const { return generation_; }

private:
    struct TEntry {
        double X;
        double Y;
        TColor Color;
        TColor FillColor;
        Integer LineWidth;
        Integer Layer;
        Integer Extra;  // index into extras_, -1 for a new item's values
        Byte PenStyle;
        Byte ItemClass;
        Byte Kind;
    };
    struct TExtra {
        double X2, Y2;
        TColor FrameColor1, FrameColor2;
        bool NoFill;
        Byte FrameStyle;
        std::array<char, 18> Text;
        Integer Size, Depth;
        Byte Align;
        bool operator==(const TExtra&) const = default;
    };
    static TExtra ExtraOf(const TDisplayItem& Item);

    using TBlock = std::vector<TEntry, THugePageAllocator<TEntry>>;
    std::vector<TBlock> blocks_;
    std::vector<Integer> starts_;  // the index of each block's first item
    std::vector<TExtra> extras_;
    Integer count_ = 0;
    Integer capacity_ = 0;
    Integer allocSize_ = 1000;
    Integer generation_ = 0;
};
