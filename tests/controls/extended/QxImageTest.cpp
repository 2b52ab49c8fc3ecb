/*
 * Checks which of an image control's pictures is on display as the mouse, the enabled flag or a
 * direct request changes its state. Pictures are told apart by width alone: 10 is the normal one,
 * other widths belong to the state pictures or to a replacement. A state without a usable picture
 * falls back to the default. The last test loads pictures from streams and recognises the result
 * by class and width.
 */
#include "controls/extended/QxImage.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Streams.h"
#include "tests/controls/extended/ExtendedTest.h"

namespace {

// A bitmap picture of the given size, so that the displayed picture shows which one it is.
void SetSized(TPicture* picture, Integer size)
{
    TBitmap bitmap;
    bitmap.SetSize(size, size);
    picture->SetBitmap(&bitmap);
}

}  // namespace

class QxImageTest : public ExtendedTest {
protected:
    // The handler is attached last, so giving the image its first picture is not counted. It
    // captures the fixture, whose counter is shared by all images made in a test.
    TQxImage* NewImage()
    {
        auto* image = new TQxImage(form_);
        image->SetBounds(10, 10, 100, 80);
        image->SetParent(form_);
        SetSized(image->Picture(), 10);
        image->OnStateChanged = TNotifyEvent::Bind([this](TObject*) { ++stateChanges_; });
        return image;
    }
    // Reads the picture on display, which differs from Picture() while a state picture is showing.
    Integer Shown(TQxImage* image) const { return image->DisplayedPicture()->Width(); }

    TForm* form_ = ShownForm();
    Integer stateChanges_ = 0;
};

TEST_F(QxImageTest, WithoutStatePicturesTheImageShowsPictureWhateverTheMouseDoes)
{
    TQxImage* image = NewImage();
    MoveTo(image, {20, 20});
    Click(image, {20, 20});
    // The image covers x 10 to 110 and y 10 to 90, so this point lies outside it and the mouse
    // leaves.
    MoveTo(form_, {250, 150});
    EXPECT_EQ(image->State(), stDefault);
    EXPECT_EQ(Shown(image), 10);
    // A new picture must reach the display at once, not just at the next change of state.
    SetSized(image->Picture(), 12);
    EXPECT_EQ(Shown(image), 12);
}

TEST_F(QxImageTest, OnlyAPressedPictureShowsWhilePressedThenTheDefaultAgain)
{
    TQxImage* image = NewImage();
    SetSized(image->Pictures()->PicDown(), 20);
    MoveTo(image, {20, 20});
    EXPECT_EQ(image->State(), stDefault);  // no picture for the mouse over it
    Press(image, {20, 20});
    EXPECT_EQ(image->State(), stDown);
    EXPECT_EQ(Shown(image), 20);
    // The mouse is still over the image, but with no picture for that the state goes straight to
    // the default.
    Release(image, {20, 20});
    EXPECT_EQ(image->State(), stDefault);
    EXPECT_EQ(Shown(image), 10);
}

TEST_F(QxImageTest, AnEmptyStatePictureNeverShowsYetTheChangeIsReported)
{
    TQxImage* image = NewImage();
    SetSized(image->Pictures()->PicEnter(), 0);
    // Reset after the setup, so that the count covers SetState alone.
    stateChanges_ = 0;
    // The 0 x 0 picture counts as none: the state ends as stDefault, yet the handler runs once.
    image->SetState(stEntered);
    EXPECT_EQ(image->State(), stDefault);
    EXPECT_EQ(Shown(image), 10);
    EXPECT_EQ(stateChanges_, 1);
}

TEST_F(QxImageTest, DisablingShowsTheDisabledPictureAndEnablingTheDefault)
{
    TQxImage* image = NewImage();
    SetSized(image->Pictures()->PicDisabled(), 30);
    image->SetEnabled(false);
    EXPECT_EQ(image->State(), stDisabled);
    EXPECT_EQ(Shown(image), 30);
    image->SetEnabled(true);
    EXPECT_EQ(image->State(), stDefault);
    EXPECT_EQ(Shown(image), 10);
}

TEST_F(QxImageTest, PicturesLoadFromStreamsByTheirSignature)
{
    TBitmap source;
    // A width of 8 sets a loaded picture apart from the 10 that NewImage gives.
    source.SetSize(8, 6);
    TJPEGImage jpeg;
    jpeg.Assign(&source);
    TStringStream bmpBytes;
    source.SaveToStream(&bmpBytes);
    TStringStream jpegBytes;
    jpeg.SaveToStream(&jpegBytes);
    const struct {
        const char* what;
        AnsiString bytes;
        TClass shown;
    } cases[] = {
        {"bitmap", bmpBytes.DataString(), ClassOf<TBitmap>()},
        {"jpeg", jpegBytes.DataString(), ClassOf<TJPEGImage>()},
        {"unknown", "not a picture at all", ClassOf<TBitmap>()},  // the 10 x 10 bitmap stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TQxImage* image = NewImage();
        TStringStream stream(c.bytes);
        image->LoadPictureFromStream(&stream);
        ASSERT_NE(image->Picture()->Graphic(), nullptr);
        EXPECT_EQ(image->Picture()->Graphic()->ClassType(), c.shown);
        // The class cannot separate a loaded bitmap from the one that stayed, so the width
        // decides: 8 when loaded, 10 for the unknown bytes.
        EXPECT_EQ(Shown(image), c.shown == ClassOf<TBitmap>() && AnsiString(c.what) == "unknown" ? 10 : 8);
        delete image;
    }
}
