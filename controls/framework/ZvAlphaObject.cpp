/*
 * Keeps a fill, a strength and a reference to an image list that it does not own. A change of list
 * or index, or a notice from the list through link_, ends in Rebuild, which refreshes the bitmap
 * inside fill_ and reports the fill as changed. Changes made to the fill itself arrive at
 * SubObjectChanged directly. The table at the end publishes the properties and decides which
 * values are worth storing.
 */
#include "controls/framework/ZvAlphaObject.h"

#include "controls/foundation/ZvContainers.h"
#include "controls/framework/ZvControlLinks.h"
#include "controls/framework/ZvImageIndex.h"
#include "platform/rtl/Format.h"

TZvAlphaObject::TZvAlphaObject(TPersistent* Owner)
    : TZvObject(Owner), fill_(std::make_unique<TZvFillObject>(this)), link_(std::make_unique<TChangeLink>())
{
    // The style is set before OnChange is hooked up, so construction sends no change notice.
    fill_->SetStyle(sfNone);
    fill_->OnChange = TNotifyEvent(this, &TZvAlphaObject::SubObjectChanged);
    link_->OnChange = TNotifyEvent(this, &TZvAlphaObject::ImageListChange);
}

TZvAlphaObject::~TZvAlphaObject()
{
    // The list holds a raw pointer to link_, so it must let go before the members are destroyed.
    if (imageList_) imageList_->UnRegisterChanges(link_.get());
    fill_->OnChange = nullptr;
}

bool TZvAlphaObject::Active() const
{
    return fill_->Style() != sfNone && strength_ != 1.0f;
}

void TZvAlphaObject::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvAlphaObject*>(Source);
    if (!source) return TZvObject::Assign(Source);
    BeginUpdate();
    fill_->Assign(source->fill_.get());
    Transparent = source->Transparent;
    strength_ = source->strength_;
    // The indexes are written directly and SetImageList comes last, so its Rebuild already sees
    // the new list and both indexes.
    indexes_[0] = source->indexes_[0];
    indexes_[1] = source->indexes_[1];
    SetImageList(source->imageList_);
    EndUpdate(true);
}

AnsiString TZvAlphaObject::GetPropText()
{
    const TZvFillStyle style = fill_->Style();
    if (style == sfNone) return "{Disabled}";
    // Any style other than brush and gradient reads as "bmp".
    const char* kind = style == sfBrush ? "brush" : (style == sfGradient ? "grad" : "bmp");
    return AnsiString("{Enabled (") + kind + "), strength: " + Format("%.3f", {static_cast<Extended>(strength_)}, TFormatSettings::Invariant()) + "}";
}

void TZvAlphaObject::SetImageList(TCustomImageList* Value)
{
    if (imageList_) imageList_->UnRegisterChanges(link_.get());
    imageList_ = Value;
    if (imageList_) imageList_->RegisterChanges(link_.get());
    Rebuild();
}

void TZvAlphaObject::SetIndex(Integer Which, Integer Value)
{
    // The mask keeps the subscript in the array: 2 lands on 0, 3 on 1.
    indexes_[Which & 1] = Value;
    Rebuild();
}

void TZvAlphaObject::SetStrength(float Value)
{
    ChangeField(strength_, Value);
}

void TZvAlphaObject::ImageListChange(TObject*)
{
    Rebuild();
}

void TZvAlphaObject::Rebuild()
{
    TBitmap* list = fill_->ListBitmap();
    if (!IsListImageValid(imageList_, ListIndex(), ImageIndex())) {
        // An invalid list or index empties the bitmap, so no image of an earlier choice stays
        // behind.
        list->SetSize(0, 0);
    } else {
        GetImageListBitmap(imageList_, ListIndex(), ImageIndex(), list);
    }
    SubObjectChanged(fill_.get());
}

namespace {

const TPublished<TZvAlphaObject> alphaObject =
    TPublished<TZvAlphaObject>()
        .Property("FillObject", &TZvAlphaObject::FillObject, &TZvAlphaObject::SetFillObject)
        .Property("ImageList", &TZvAlphaObject::ImageList, &TZvAlphaObject::SetImageList)
        .Stored([](TZvAlphaObject& c) { return !IsGlobalImageList(c.ImageList()); })
        .Property("ImageIndex", &TZvAlphaObject::Index, &TZvAlphaObject::SetIndex)
        .Index(0)
        .Default(0)
        .Property("ListIndex", &TZvAlphaObject::Index, &TZvAlphaObject::SetIndex)
        .Index(1)
        .Default(0)
        .Property("Strength", &TZvAlphaObject::Strength, &TZvAlphaObject::SetStrength)
        .Stored([](TZvAlphaObject& Object) { return Format("%.6f", {static_cast<Extended>(Object.Strength())}, TFormatSettings::Invariant()) != "0.600000"; });

const int defined = DefineGlobalListRef<TZvAlphaObject>();

}  // namespace
