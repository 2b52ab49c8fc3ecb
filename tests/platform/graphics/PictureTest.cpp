/*
 * Checks how TPicture picks a graphic class from the first bytes of its input, holds the graphic,
 * reports changes, and stores it in files, streams and form descriptions. The test data is made by
 * the graphics themselves or by the ICO builder, so no sample files are needed. TFakeGraphic
 * stands for a format registered from outside, and TPictureHolder for a component that publishes a
 * picture. The format registry belongs to the TPicture class and not to a single picture, so a
 * test that registers formats has to remove them again.
 */
#include "platform/graphics/Picture.h"

#include "platform/graphics/Icon.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/StreamBytes.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/PictureTestSupport.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A format of the tests: "ZVFK" and any bytes; as wide as the file is long.
class TFakeGraphic : public TGraphic {
public:
    bool Empty() const override { return data_.empty(); }
    Integer Width() const override { return static_cast<Integer>(data_.size()); }
    void SetWidth(Integer) override {}
    Integer Height() const override { return 1; }
    void SetHeight(Integer) override {}
    void Assign(TPersistent* Source) override
    {
        auto* fake = dynamic_cast<TFakeGraphic*>(Source);
        if (!fake) return TGraphic::Assign(Source);
        data_ = fake->data_;
    }
    void LoadFromStream(TStream* Stream) override { data_ = ReadToEnd(*Stream); }
    void SaveToStream(TStream* Stream) override { Stream->WriteBuffer(data_.data(), Width()); }

protected:
    void Draw(TCanvas*, const TRect&) override {}

private:
    std::vector<Byte> data_;
};

// A component with a published picture, as the image controls have one.
class TPictureHolder : public TComponent {
public:
    using TComponent::TComponent;
    TPicture* Picture() { return &picture_; }
    void SetPicture(TPicture* value) { picture_.Assign(value); }

private:
    TPicture picture_;
};

// Built before the tests run; the form description test then reads the holder by its class name
// and reaches the picture through this property.
const TPublished<TPictureHolder> published =
    TPublished<TPictureHolder>().Property("Picture", &TPictureHolder::Picture, &TPictureHolder::SetPicture);

bool FakeSignature(std::span<const Byte> head)
{
    // The length is tested first because a stream may hold fewer than four bytes, and the
    // comparison would read past them.
    return head.size() >= 4 && std::equal(head.begin(), head.begin() + 4, "ZVFK");
}

// The pattern is 48 x 32 pixels, which is where the widths of 48 in the tests come from. Its top
// left block is red.
std::vector<Byte> BmpBytes()
{
    return SavedBytes(*MakePattern());
}

std::vector<Byte> JpegBytes()
{
    // The JPEG is encoded from the same pattern. Compression may change colours, so the tests
    // compare only class, width and stored bytes.
    TJPEGImage jpeg;
    jpeg.Assign(MakePattern().get());
    return SavedBytes(jpeg);
}

std::vector<Byte> IcoBytes()
{
    TIcoImage image;
    // With one bit per pixel, a pixel value of 1 selects the second palette entry, so the 16 x 16
    // image is red throughout.
    image.Palette = {clBlack, clRed};
    image.BitCount = 1;
    image.Pixel = [](Integer, Integer) { return 1u; };
    return IcoFile({image});
}

class PictureTest : public TempFolderTest {
protected:
    // Returns the full path, so a call can stand directly inside LoadFromFile. The string is built
    // from a byte range and so keeps zero bytes.
    AnsiString FileWith(const char* name, const std::vector<Byte>& bytes)
    {
        const AnsiString path = Path(name);
        MakeFile(path, AnsiString(bytes.begin(), bytes.end()));
        return path;
    }

    TPicture picture;
    int changes = 0;

    // Called after a test has loaded its starting picture, so that load is not counted. The
    // handler also checks that the sender is the picture and not the graphic inside it.
    void CountChanges()
    {
        picture.OnChange = TNotifyEvent::Bind([this](TObject* sender) {
            EXPECT_EQ(sender, &picture);
            ++changes;
        });
    }
};

// Names and contents contradict each other on purpose: JPEG data in a .bmp file must still give a
// TJPEGImage. One picture serves the whole loop, so a load also has to replace a graphic of
// another class.
TEST_F(PictureTest, FilesAreReadByTheirSignatureWhateverTheirExtension)
{
    struct TCase {
        const char* Name;
        std::vector<Byte> Bytes;
        const char* ClassName;
        Integer Width;
    };
    const TCase cases[] = {
        {"photo.bmp", JpegBytes(), "TJPEGImage", 48},
        {"pattern.jpg", BmpBytes(), "TBitmap", 48},
        {"symbol", IcoBytes(), "TIcon", 16},
        {"pattern.BMP", BmpBytes(), "TBitmap", 48},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        picture.LoadFromFile(FileWith(c.Name, c.Bytes));
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_EQ(picture.Graphic()->ClassName(), c.ClassName);
        EXPECT_EQ(picture.Width(), c.Width);
    }
}

// Content that no format recognises is reported with the file's extension, or with a bare dot if
// it has none; a stream has no name and gets the general message.
TEST_F(PictureTest, UnknownContentRaisesAndKeepsThePicture)
{
    picture.LoadFromFile(FileWith("pattern.bmp", BmpBytes()));
    CountChanges();
    const std::vector<Byte> text{'h', 'e', 'l', 'l', 'o'};
    ExpectRaises<EInvalidGraphic>([&] { picture.LoadFromFile(FileWith("notes.txt", text)); },
                                  "Unknown picture file extension (.txt)");
    ExpectRaises<EInvalidGraphic>([&] { picture.LoadFromFile(FileWith("empty", {})); },
                                  "Unknown picture file extension (.)");
    ExpectRaises<EInvalidGraphic>([&] { picture.LoadFromStream(StreamOf(text).get()); }, "Invalid image");
    // These four bytes pass as a JPEG signature but hold no image, so the failure comes from the
    // decoder. The old bitmap must survive this too, without a change being reported.
    EXPECT_THROW(picture.LoadFromFile(FileWith("broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0})), EInvalidGraphic);
    EXPECT_EQ(picture.Graphic()->ClassName(), "TBitmap");
    EXPECT_EQ(changes, 0);
}

TEST_F(PictureTest, SignatureTestLeavesTheStreamWhereItWas)
{
    struct TCase {
        std::vector<Byte> Bytes;
        TClass Expected;
    };
    std::vector<Byte> shortIcon{0, 0, 1, 0};
    // A complete ICO header with a count of zero images is not accepted as an icon.
    std::vector<Byte> emptyIcon{0, 0, 1, 0, 0, 0};
    const TCase cases[] = {
        {BmpBytes(), ClassOf<TBitmap>()},
        {JpegBytes(), ClassOf<TJPEGImage>()},
        {IcoBytes(), ClassOf<TIcon>()},
        {{'B'}, nullptr},
        {shortIcon, nullptr},
        {emptyIcon, nullptr},
        {{}, nullptr},
    };
    for (const TCase& c : cases) {
        // Two foreign bytes come first, so a signature test that read from the start of the stream
        // instead of its current position would fail.
        std::vector<Byte> bytes{'x', 'y'};
        bytes.insert(bytes.end(), c.Bytes.begin(), c.Bytes.end());
        auto stream = StreamOf(bytes);
        stream->SetPosition(2);
        EXPECT_EQ(TPicture::FindGraphicClass(stream.get()), c.Expected);
        EXPECT_EQ(stream->Position(), 2);
    }
}

// The second registration claims anything that starts with 'B', although bitmaps already have a
// class. Formats registered later must therefore be asked first.
TEST_F(PictureTest, RegisteredFormatsAreFoundAndTheLatestWins)
{
    const std::vector<Byte> fake{'Z', 'V', 'F', 'K', 1, 2, 3};
    ExpectRaises<EInvalidGraphic>([&] { picture.LoadFromStream(StreamOf(fake).get()); }, "Invalid image");

    TPicture::RegisterFileFormat("zvf", "Fake pictures", ClassOf<TFakeGraphic>(), FakeSignature);
    picture.LoadFromStream(StreamOf(fake).get());
    EXPECT_EQ(picture.Graphic()->ClassName(), "TFakeGraphic");
    EXPECT_EQ(picture.Width(), 7);

    // A later format that claims bitmaps takes them over.
    TPicture::RegisterFileFormat("bmp", "Bitmaps as fakes", ClassOf<TFakeGraphic>(),
                                 [](std::span<const Byte> head) { return !head.empty() && head[0] == 'B'; });
    picture.LoadFromStream(StreamOf(BmpBytes()).get());
    EXPECT_EQ(picture.Graphic()->ClassName(), "TFakeGraphic");

    // One call removes both registrations of the class: bitmaps load as TBitmap again and the fake
    // bytes are unknown. Without it the formats would outlive this test, and a lone 'B' would
    // match in the signature test.
    TPicture::UnregisterGraphicClass(ClassOf<TFakeGraphic>());
    picture.LoadFromStream(StreamOf(BmpBytes()).get());
    EXPECT_EQ(picture.Graphic()->ClassName(), "TBitmap");
    EXPECT_THROW(picture.LoadFromStream(StreamOf(fake).get()), EInvalidGraphic);

    // Registration refuses a class that is not a graphic, a missing class and a missing signature
    // function.
    EXPECT_THROW(TPicture::RegisterFileFormat("x", "x", ClassOf<TPicture>(), FakeSignature), EInvalidOperation);
    EXPECT_THROW(TPicture::RegisterFileFormat("x", "x", nullptr, FakeSignature), EInvalidOperation);
    EXPECT_THROW(TPicture::RegisterFileFormat("x", "x", ClassOf<TFakeGraphic>(), nullptr), EInvalidOperation);
}

TEST_F(PictureTest, BitmapReplacesAnotherGraphicWithAnEmptyBitmap)
{
    picture.LoadFromStream(StreamOf(JpegBytes()).get());
    CountChanges();
    // Asking for a bitmap while a JPEG is held discards the JPEG and counts as one change. The
    // second call finds a bitmap and returns the same object without another change.
    TBitmap* bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), bitmap);
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(picture.Bitmap(), bitmap);
    EXPECT_EQ(changes, 1);

    // Changes of the graphic itself reach the picture.
    bitmap->SetSize(4, 4);
    // The new size and the pixel add one change each to the one from the replacement, which makes
    // three.
    bitmap->Canvas()->SetPixels(1, 1, clRed);
    EXPECT_EQ(changes, 3);
}

TEST_F(PictureTest, AssignCopiesGraphicsAndPictures)
{
    auto source = MakePattern();
    CountChanges();
    picture.Assign(source.get());
    ASSERT_NE(picture.Graphic(), source.get());
    // Painting the source after the assignment shows that the pixels are separate: the copy keeps
    // its red corner.
    source->Canvas()->SetPixels(0, 0, clBlue);
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(0, 0), clRed) << "the picture holds a copy";

    TPicture other;
    other.Assign(&picture);
    EXPECT_EQ(other.Graphic()->ClassName(), "TBitmap");
    EXPECT_TRUE(SamePixels(*other.Bitmap(), *picture.Bitmap()));

    TBitmap target;
    target.Assign(&picture);
    EXPECT_EQ(target.Width(), 48);

    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);
    // Only the two assignments to this picture count. Copying from it, and calling Bitmap() while
    // it already holds one, report nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(picture.Assign(target.Canvas()->Pen()), EConvertError);
}

TEST_F(PictureTest, SavingWritesTheGraphicsOwnFormat)
{
    picture.LoadFromFile(FileWith("photo.bin", JpegBytes()));
    const AnsiString copy = Path("copy.bin");
    picture.SaveToFile(copy);
    // The bytes are the same as those loaded, so saving does not encode the JPEG again, which
    // could alter it.
    EXPECT_EQ(FileBytes(copy), FileBytes(Path("photo.bin")));

    TPicture empty;
    TMemoryStream stream;
    empty.SaveToStream(&stream);
    EXPECT_EQ(stream.Size(), 0);
}

TEST_F(PictureTest, StoredDataNamesTheClassAndReadsBack)
{
    picture.LoadFromStream(StreamOf(IcoBytes()).get());
    TMemoryStream stream;
    picture.WriteData(&stream);
    const std::vector<Byte> data = StreamBytes(stream);
    ASSERT_GE(data.size(), 6u);
    // The stored form is a length byte, the class name and then the graphic's own data: 5,
    // "TIcon", ICO bytes.
    EXPECT_EQ(data[0], 5);
    EXPECT_EQ(AnsiString(data.begin() + 1, data.begin() + 6), "TIcon");

    TPicture copy;
    stream.SetPosition(0);
    copy.ReadData(&stream);
    ASSERT_NE(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Graphic()->ClassName(), "TIcon");
    EXPECT_EQ(copy.Width(), 16);

    // A class name that cannot be resolved raises nothing; it clears the icon that the picture
    // held before.
    std::vector<Byte> unknown{6, 'T', 'W', 'h', 'a', 't', '?', 1, 2};
    copy.ReadData(StreamOf(unknown).get());
    EXPECT_EQ(copy.Graphic(), nullptr);

    TMemoryStream none;
    copy.WriteData(&none);
    // An empty picture is written as a name of length zero, a single byte.
    EXPECT_EQ(StreamBytes(none), std::vector<Byte>{0});
}

TEST_F(PictureTest, FormDescriptionsCarryThePictureAsBinaryData)
{
    picture.LoadFromStream(StreamOf(IcoBytes()).get());
    TMemoryStream data;
    picture.WriteData(&data);
    TComponent form(nullptr);
    ReadComponent(form, "object Holder: TPictureHolder", {"Picture.Data = " + HexData(StreamBytes(data))});
    auto* holder = dynamic_cast<TPictureHolder*>(form.FindComponent("Holder"));
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->Picture()->Graphic(), nullptr);
    EXPECT_EQ(holder->Picture()->Graphic()->ClassName(), "TIcon");

    try {
        ReadComponent(form, "object Other: TPictureHolder", {"Picture.Data = 'x'"});
        FAIL() << "no exception";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "form.txt(3): Error reading Other.Picture.Data: Invalid property value");
    }
}

}  // namespace
