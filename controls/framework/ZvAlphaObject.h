#pragma once
// An alpha blend of a fill over a bitmap: the fill (or an image of an image list as its bitmap) mixed in
// at a strength.

#include "controls/foundation/ZvFill.h"
#include "platform/graphics/ImageList.h"

#include <memory>

class TZvAlphaObject : public TZvObject {
public:
    explicit TZvAlphaObject(TPersistent* Owner);
    ~TZvAlphaObject() override;

    void Assign(TPersistent* Source) override;
    // "{Disabled}", or "{Enabled (brush), strength: 0.600}".
    AnsiString GetPropText() override;
    // The fill is mixed in only when it has a style and the strength is not 1.
    bool Active() const;

    TCustomImageList* ImageList() const { return imageList_; }
    void SetImageList(TCustomImageList* Value);
    // Index 0 is ImageIndex, 1 ListIndex.
    Integer Index(Integer Which) const { return indexes_[Which & 1]; }
    void SetIndex(Integer Which, Integer Value);
    Integer ImageIndex() const { return indexes_[0]; }
    Integer ListIndex() const { return indexes_[1]; }
    float Strength() const { return strength_; }
    void SetStrength(float Value);
    TZvFillObject* FillObject() const { return fill_.get(); }
    void SetFillObject(TZvFillObject* Value) { fill_->Assign(Value); }
    bool Transparent = false;

private:
    void ImageListChange(TObject* Sender);
    void Rebuild();

    TCustomImageList* imageList_ = nullptr;
    Integer indexes_[2] = {0, 0};
    float strength_ = 0.6f;
    std::unique_ptr<TZvFillObject> fill_;
    std::unique_ptr<TChangeLink> link_;
};
