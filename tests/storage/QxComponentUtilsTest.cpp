/*
 * Checks how a graphic's class is found from the bytes at a stream's position and how the graphic
 * is then loaded, and also how a component reference is exchanged. Helpers build small images in
 * memory, so no sample files are needed. Loading looks up the signature, lets an optional callback
 * change the class, then creates the object and reads it. Signatures are registered for the whole
 * process, so the tests use made-up ones that do not collide.
 */
#include "storage/QxComponentUtils.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/ByteOrder.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "storage/QxAppStorage.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

namespace {

AnsiString BitmapBytes()
{
    TBitmap bitmap;
    // Loading later expects a graphic that is not Empty, so the bitmap needs a size.
    bitmap.SetSize(4, 3);
    TStringStream stream;
    bitmap.SaveToStream(&stream);
    return stream.DataString();
}

// The smallest placeable metafile: its header, the file header and the end record, in a 10 x 10 box.
AnsiString MetafileBytes()
{
    std::vector<Byte> file;
    Put32(file, 0x9AC6CDD7);
    // After a zero handle come the box's left, top, right and bottom, then 96 units per inch. The
    // fields are packed without padding, which is why they are appended one by one.
    for (const Cardinal word : {0, 0, 0, 10, 10, 96}) Put16(file, word);
    Put32(file, 0);
    for (const Cardinal word : {0, 1, 9, 0x0300}) Put16(file, word);
    // The total is 9 words of file header plus 3 words of end record; the placeable header in
    // front is not counted.
    Put32(file, 12);  // words: the file header and the end record
    Put16(file, 0);
    Put32(file, 3);
    Put16(file, 0);
    Put32(file, 3);  // the end record
    Put16(file, 0);
    return AnsiString(file.begin(), file.end());
}

AnsiString JpegBytes()
{
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    TStringStream stream;
    jpeg.SaveToStream(&stream);
    return stream.DataString();
}

// Clears its pointer when the component it refers to is removed, so the tests can see whether the
// notification arrived.
class TOwnerWithReference : public TComponent {
public:
    explicit TOwnerWithReference(TComponent* AOwner) : TComponent(AOwner) {}
    TComponent* Reference = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == Reference) Reference = nullptr;
    }
};

}  // namespace

TEST(QxComponentUtils, GraphicsAreMadeByTheSignatureAtTheStreamsPosition)
{
    const AnsiString prefix = "xyz";
    // The last three cases must yield nothing and leave the stream where it was. In a JPEG file
    // the text JFIF starts at offset 6; here it starts at 2, so the leading FF D8 alone is not
    // enough.
    const struct {
        const char* name;
        AnsiString bytes;
        TClass expected;
    } cases[] = {
        {"bitmap", BitmapBytes(), ClassOf<TBitmap>()},
        {"jpeg", JpegBytes(), ClassOf<TJPEGImage>()},
        {"placeable metafile", MetafileBytes(), ClassOf<TMetafile>()},
        {"unknown", "GIF89a......", nullptr},
        {"shorter than a signature", "B", nullptr},
        {"JFIF too early", "\xFF\xD8JFIF\0\0\0\0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStringStream stream(prefix + c.bytes);
        stream.SetPosition(static_cast<Int64>(prefix.size()));
        const std::unique_ptr<TGraphic> graphic = LoadGraphicFromStream(&stream);
        if (!c.expected) {
            EXPECT_EQ(graphic, nullptr);
            EXPECT_EQ(stream.Position(), static_cast<Int64>(prefix.size()));
            continue;
        }
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->ClassType(), c.expected);
        EXPECT_FALSE(graphic->Empty());
    }
}

TEST(QxComponentUtils, BothMetafileSignaturesGiveAMetafile)
{
    // The explicit length 4 is needed because the second signature contains zero bytes, which
    // would end a plain C string.
    for (const AnsiString& head : {AnsiString("\xD7\xCD\xC6\x9A", 4), AnsiString("\x01\x00\x00\x00", 4)}) {
        TStringStream stream(head + AnsiString(100, '\0'));
        EXPECT_EQ(GetGraphicClass(&stream), ClassOf<TMetafile>());
    }
}

TEST(QxComponentUtils, ARegisteredClassThatIsNoGraphicGivesNothingAndLeaksNothing)
{
    // A string list is no TGraphic: the lookup still reports the class, but loading must discard
    // the object and put the position back.
    RegisterGraphicSignature("ZVLIST", 0, ClassOf<TStringList>());
    TStringStream stream("ZVLIST and more");
    EXPECT_EQ(GetGraphicClass(&stream), ClassOf<TStringList>());
    EXPECT_EQ(LoadGraphicFromStream(&stream), nullptr);  // the sanitizer build reports a leak here
    EXPECT_EQ(stream.Position(), 0);
}

TEST(QxComponentUtils, RegisteredSignaturesAreTestedAfterTheDefaultsAndBadOnesRefused)
{
    const AnsiString bytes = "..ZVPIC" + BitmapBytes();
    TStringStream stream(bytes);
    EXPECT_EQ(GetGraphicClass(&stream), nullptr);
    const struct {
        AnsiString signature;
        Integer offset;
        TClass graphicClass;
    } bad[] = {{"", 2, ClassOf<TBitmap>()}, {"ZVPIC", -1, ClassOf<TBitmap>()}, {"ZVPIC", 2, nullptr}};
    for (const auto& b : bad)
        ExpectRaises<EQxException>([&] { RegisterGraphicSignature(b.signature, b.offset, b.graphicClass); },
                                   "Bad Graphic Signature");
    EXPECT_EQ(GetGraphicClass(&stream), nullptr) << "the table is unchanged";

    RegisterGraphicSignature(std::vector<Byte>{'Z', 'V', 'P', 'I', 'C'}, 2, ClassOf<TIcon>());
    stream.SetPosition(0);
    EXPECT_EQ(GetGraphicClass(&stream), ClassOf<TIcon>());
    EXPECT_EQ(stream.Position(), 0);
    // The signature needs 2 + 5 = 7 bytes and the stream has 6, so a partial match must not count.
    TStringStream tooShort("..ZVPI");
    EXPECT_EQ(GetGraphicClass(&tooShort), nullptr);
}

TEST(QxComponentUtils, TheCallbackMayChooseTheClassForAMemoryStream)
{
    struct TSeen {
        Integer Context = 0;
        TClass Found = nullptr;
        TClass Chosen = nullptr;
    };
    // The lambda captures nothing; its state travels through UserData. GraphicClass arrives
    // holding the class found by signature, and what the callback leaves there decides.
    const TGraphicClassCallback choose = [](void* UserData, Integer Context, TStream*, TClass& GraphicClass) {
        auto* seen = static_cast<TSeen*>(UserData);
        seen->Context = Context;
        seen->Found = GraphicClass;
        GraphicClass = seen->Chosen;
    };
    TSeen seen;
    TStringStream stream(BitmapBytes());
    EXPECT_EQ(LoadGraphicFromStream(&stream, 7, choose, &seen), nullptr) << "no class chosen";
    EXPECT_EQ(seen.Context, 7);
    EXPECT_EQ(seen.Found, ClassOf<TBitmap>());

    seen.Chosen = ClassOf<TBitmap>();
    // The stream is not rewound here, so this load also relies on the refused one having restored
    // the position.
    const std::unique_ptr<TGraphic> graphic = LoadGraphicFromStream(&stream, 1, choose, &seen);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->ClassType(), ClassOf<TBitmap>());
}

TEST(QxComponentUtils, AReplacedReferenceMovesTheFreeNotification)
{
    TComponent root(nullptr);
    auto* owner = new TOwnerWithReference(&root);
    auto* first = new TComponent(&root);
    auto* second = new TComponent(&root);

    // The result tells whether the reference changed: a null owner or the same component gives
    // false, while a new component or null in place of one gives true.
    EXPECT_FALSE(ReplaceComponentReference<TComponent>(nullptr, first, owner->Reference));
    EXPECT_EQ(owner->Reference, nullptr);
    EXPECT_TRUE(ReplaceComponentReference<TComponent>(owner, first, owner->Reference));
    EXPECT_FALSE(ReplaceComponentReference<TComponent>(owner, first, owner->Reference));
    EXPECT_TRUE(ReplaceComponentReference<TComponent>(owner, second, owner->Reference));
    delete first;  // no longer referenced: no notification needed
    EXPECT_EQ(owner->Reference, second);
    delete second;
    EXPECT_EQ(owner->Reference, nullptr);

    auto* third = new TComponent(&root);
    EXPECT_TRUE(ReplaceComponentReference<TComponent>(owner, third, owner->Reference));
    EXPECT_TRUE(ReplaceComponentReference<TComponent>(owner, nullptr, owner->Reference));
    EXPECT_EQ(owner->Reference, nullptr);
}
