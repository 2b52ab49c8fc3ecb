#pragma once
// A parent control that offers a picture (60 x 40 unless filled again) as the shared background of its children.

#include "controls/framework/ZvBackground.h"
#include "controls/framework/ZvFaceIntf.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"

// The colour of the picture at a point.
inline TColor PicturePixel(Integer X, Integer Y)
{
    return RGB(X * 4, Y * 6, 100);
}

class TPictureHost : public TCustomControl, public TZvInterfaceHost, public IZvBackground {
public:
    explicit TPictureHost(TComponent* AOwner) : TCustomControl(AOwner)
    {
        picture.SetPixelFormat(pf24bit);
        Fill(60, 40, PicturePixel);
    }
    // Another picture of the given size and colours.
    void Fill(Integer Width, Integer Height, TColor (*Pixel)(Integer X, Integer Y))
    {
        picture.SetSize(Width, Height);
        for (Integer y = 0; y < Height; ++y)
            for (Integer x = 0; x < Width; ++x) picture.Canvas()->SetPixels(x, y, Pixel(x, y));
    }
    TBitmap* GetBackBitmap() override { return &picture; }
    bool HasBackBitmap() override { return true; }
    bool DrawBackground(TCanvas*, const TRect&, Integer, const TPoint&) override { return false; }
    bool GetTransparent() override { return false; }
    TPoint GetBackOffset(const TPoint& Point) override { return Point; }
    Cardinal GetBackPalette() override { return 0; }
    void RefreshBackground() override {}
    TControl* GetBackControl(Integer Index) override { return Controls(Index); }
    Integer GetBackControlCount() override { return ControlCount(); }
    TBitmap picture;

protected:
    void Paint() override { Canvas()->Draw(0, 0, &picture); }
};
