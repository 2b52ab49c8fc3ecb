#pragma once
// Effects on a control's background bitmap: flips, grey scale, inversion, monochrome, brightness and an
// alpha blend, with an optional buffer that keeps the last result.

#include "controls/framework/ZvAlphaObject.h"

class TZvBitmapEffectObject : public TZvObject {
public:
    explicit TZvBitmapEffectObject(TPersistent* Owner);
    ~TZvBitmapEffectObject() override;

    void Assign(TPersistent* Source) override;
    // The active effects, "{alpha,FV,FH,GS,INV,B}", or "{Disabled}".
    AnsiString GetPropText() override;
    // The alpha blend marks the buffer stale.
    void SubObjectChanged(TObject* Sender) override;
    // Monochrome alone is no effect.
    bool HasEffect() const;

    // Applies the effects to the whole bitmap, in place.
    void Apply(TBitmap* Bitmap);
    // Copies Source's Rect to Dest's top-left and applies the effects there (monochrome excepted).
    void ApplyFrom(TBitmap* Source, const TRect& Rect, TBitmap* Dest);

    TZvAlphaObject* AlphaBlend() const { return alpha_.get(); }
    void SetAlphaBlend(TZvAlphaObject* Value) { alpha_->Assign(Value); }
    // Index 0 FlipVertical, 1 FlipHorizontal, 2 GrayScale, 3 Invert, 4 Buffered, 5 Monochrome.
    bool Flag(Integer Index) const { return flags_[Index]; }
    void SetFlag(Integer Index, bool Value);
    bool FlipVertical() const { return flags_[0]; }
    bool FlipHorizontal() const { return flags_[1]; }
    bool GrayScale() const { return flags_[2]; }
    bool Invert() const { return flags_[3]; }
    bool Buffered() const { return flags_[4]; }
    bool Monochrome() const { return flags_[5]; }
    TZvBrightness Brightness() const { return brightness_; }
    void SetBrightness(TZvBrightness Value) { ChangeField(brightness_, Value); }

    // The result kept while Buffered; null otherwise.
    TBitmap* Buffer() const { return buffer_.get(); }
    bool BufferValid() const { return bufferValid_; }
    void ResetBuffer() { bufferValid_ = false; }

private:
    void ApplyPixels(TBitmap* Bitmap, const TRect& Area);
    void BlendAlpha(TBitmap* Bitmap, const TRect& Area, Integer Margin);
    bool TakeBuffer(TBitmap* Bitmap);
    void KeepBuffer(TBitmap* Bitmap);

    std::unique_ptr<TZvAlphaObject> alpha_;
    bool bufferValid_ = false;
    bool flags_[6] = {};
    std::unique_ptr<TBitmap> buffer_;
    TZvBrightness brightness_ = 0;
};
