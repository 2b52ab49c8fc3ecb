/*
 * Sends a form with a style manager and a face controller through a text or binary description
 * into an empty root and checks what arrives, then feeds the reader damaged input. TFaceForm
 * builds the source form, and the parameterized test makes the same checks for both formats.
 * SettingsStream and Hex build the Settings property by hand, so that single bytes can be wrong.
 * An unusable state kind falls back to the normal state, while a malformed settings stream raises
 * and leaves the controller's objects as they were.
 */
#include "controls/foundation/ZvFill.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "controls/framework/ZvCFCSettingObject.h"
#include "controls/framework/ZvFaceController.h"
#include "controls/framework/ZvStyleManager.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "tests/support/FormRoundTrip.h"

#include <gtest/gtest.h>

namespace {

// Each byte gives two digits, since the width of 2 pads small values: {0x01, 0x0A} becomes "010A".
// The form text holds binary properties as such digits between braces.
AnsiString Hex(const std::vector<Byte>& Bytes)
{
    AnsiString hex;
    for (const Byte b : Bytes) hex += IntToHex(static_cast<Integer>(b), 2);
    return hex;
}

// The settings objects' component stream with that value (type byte first) as its property "Settings".
std::vector<Byte> SettingsStream(const std::vector<Byte>& Value)
{
    std::vector<Byte> bytes{'T', 'P', 'F', '0'};
    for (const AnsiString text : {"TZvCFCSettingObjects", "", "Settings"}) {
        // Each text goes in as one length byte and its characters, so "Settings" becomes 0x08 and
        // eight letters, and the empty text just 0x00. A text over 255 characters would not fit
        // the length byte.
        bytes.push_back(static_cast<Byte>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    bytes.insert(bytes.end(), Value.begin(), Value.end());
    bytes.insert(bytes.end(), {0x00, 0x00});
    return bytes;
}

// A root with a style manager and a face controller, filled with a font and an effect that the
// controller's focused state names, and a style.
struct TFaceForm {
    // Root is declared first because the two initializers below pass its address. It owns both
    // components and frees them, so the struct needs no destructor.
    TComponent Root{nullptr};
    TZvStyleManager* Styles = new TZvStyleManager(&Root);
    TZvFaceController* Face = new TZvFaceController(&Root);

    TFaceForm()
    {
        // The names are needed later: the tests look the components up by them in the root that
        // was read, and the description refers to the style manager by name.
        Root.SetName("Form1");
        Styles->SetName("Styles1");
        Face->SetName("Face1");
    }

    void Fill()
    {
        TStringStream styles("[Base]\nCaption=base\n");
        Styles->LoadFromStream(&styles);
        Face->SetStyleManager(Styles);
        Face->SetStyleName("Base");
        auto* font = new TFont();
        font->SetColor(clRed);
        font->SetStyle(TFontStyles{fsBold});
        font->SetName("Courier");
        Face->SettingObjects()->Add(font, "Font1");
        auto* effect = new TZvBitmapEffectObject(nullptr);
        effect->SetFlag(0, true);
        effect->SetBrightness(-20);
        effect->AlphaBlend()->SetStrength(0.25f);
        // The empty name makes the list generate TZvBitmapEffectObject0, which the focused state
        // names below. The two have to agree, or Bind finds no object for that name.
        Face->SettingObjects()->Add(effect, "");
        TZvCFCStateObject* focused = Face->States()->Add();
        focused->SetState(fcsFocused);
        focused->Settings()->Add("Font1");
        focused->Settings()->Add("TZvBitmapEffectObject0");
        Face->States()->Bind();
    }
};

class ZvFaceStreaming : public ::testing::TestWithParam<TDescriptionFormat> {};

}  // namespace

TEST_P(ZvFaceStreaming, ObjectsStatesAndStylesComeBackBound)
{
    TFaceForm source;
    source.Fill();
    TComponent root(nullptr);
    // The parameter is the function that writes the source root and fills the empty one, so the
    // checks below see what passed through the description.
    GetParam()(&source.Root, &root);
    auto* face = dynamic_cast<TZvFaceController*>(root.FindComponent("Face1"));
    auto* styles = dynamic_cast<TZvStyleManager*>(root.FindComponent("Styles1"));
    ASSERT_TRUE(face && styles);

    TZvCFCSettingObjects* settings = face->SettingObjects();
    ASSERT_EQ(settings->Count(), 2);
    EXPECT_EQ(settings->Names(0), "Font1");
    EXPECT_EQ(settings->Names(1), "TZvBitmapEffectObject0");
    auto* font = dynamic_cast<TFont*>(settings->Objects(0));
    auto* effect = dynamic_cast<TZvBitmapEffectObject*>(settings->Objects(1));
    ASSERT_TRUE(font && effect);
    EXPECT_EQ(font->Color(), clRed);
    EXPECT_EQ(font->Style(), TFontStyles{fsBold});
    EXPECT_EQ(font->Name(), "Courier");
    EXPECT_TRUE(effect->FlipVertical());
    EXPECT_FALSE(effect->FlipHorizontal());
    EXPECT_EQ(effect->Brightness(), -20);
    EXPECT_FLOAT_EQ(effect->AlphaBlend()->Strength(), 0.25f);

    ASSERT_EQ(face->States()->Count(), 1);
    TZvCFCStateObject* focused = face->States()->Items(0);
    EXPECT_EQ(focused->Kind(), ZvStateTable()[fcsFocused]);
    ASSERT_EQ(focused->Settings()->Count(), 2);
    EXPECT_EQ(focused->FindSetting(ClassOf<TFont>()), font) << "bound when loaded";
    EXPECT_EQ(focused->FindSetting(ClassOf<TZvBitmapEffectObject>()), effect);

    EXPECT_EQ(face->StyleManager(), styles);
    EXPECT_EQ(face->StyleName(), "Base");
    EXPECT_EQ(styles->StyleNames().Text(), "Base\n");
    EXPECT_EQ(styles->Ini().ReadString("Base", "Caption", ""), "base");
}

INSTANTIATE_TEST_SUITE_P(Formats, ZvFaceStreaming, ::testing::Values(TDescriptionFormat(ThroughTextDescription),
                                                                       TDescriptionFormat(ThroughBinaryDescription)));

TEST(ZvFaceSettingsStream, EveryFillStyleComesBack)
{
    // The loop runs over the ordinals from sfNone to sfPng, so a style added between them is
    // covered without a change here, while one added after sfPng needs a new upper limit.
    for (Integer style = sfNone; style <= sfPng; ++style) {
        TFaceForm source;
        auto* fill = new TZvFillObject(nullptr);
        fill->SetStyle(static_cast<TZvFillStyle>(style));
        source.Face->SettingObjects()->Add(fill, "Fill1");
        TComponent root(nullptr);
        ThroughTextDescription(&source.Root, &root);
        auto* face = dynamic_cast<TZvFaceController*>(root.FindComponent("Face1"));
        ASSERT_TRUE(face);
        ASSERT_EQ(face->SettingObjects()->Count(), 1);
        auto* read = dynamic_cast<TZvFillObject*>(face->SettingObjects()->Objects(0));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Style(), style) << GetEnumName(TypeInfo<TZvFillStyle>(), style);
    }
}

TEST(ZvFaceSettingsStream, NothingToHoldWritesNoStream)
{
    // Fill is not called, so there are no settings objects and no styles. Neither child may then
    // write a property of these names, not even an empty one.
    TFaceForm empty;
    for (const TFormObject& child : DescribeComponent(&empty.Root).Children) {
        for (const TFormProperty& property : child.Properties)
            EXPECT_TRUE(property.Name != "Settings" && property.Name != "Style") << child.Name << "." << property.Name;
    }
}

TEST(ZvFaceStateKind, SevenBytesChooseTheEqualRowElseNormal)
{
    // No row raises. In "(1 0 0 0 0 2 2 1 1)" the first seven values equal the focused row and the
    // last two are ignored, whereas the same list cut to six values equals no row and gives the
    // normal state.
    const struct {
        const char* Kind;
        TZvFaceState Expected;
    } cases[] = {
        {"(0 0 0 0 0 1 2)", fcsError},
        {"(1 0 0 0 0 2 2 1 1)", fcsFocused},  // the first seven count
        {"(1 0 0 0 0 2)", fcsNormal},         // too few: no row is equal
        {"(1 0 0 0 0 3 2)", fcsNormal},       // no such row
        {"(257 0 0 0 0 2 2)", fcsNormal},     // not a byte
        {"('1' 0 0 0 0 2 2)", fcsNormal},
        {"()", fcsNormal},
        {"5", fcsNormal},
    };
    for (const auto& c : cases) {
        TZvFaceController face(nullptr);
        ReadFormDescription(&face,
                            AnsiString("object Face1: TZvFaceController\n  States = <\n    item\n      Kind = ") + c.Kind +
                                "\n    end>\nend\n",
                            "kind.txt");
        ASSERT_EQ(face.States()->Count(), 1);
        EXPECT_EQ(face.States()->Items(0)->Kind(), ZvStateTable()[c.Expected]) << c.Kind;
    }
}

TEST(ZvFaceSettingsStream, MalformedStreamsRaiseAndKeepTheObjects)
{
    const std::vector<Byte> font = {0x01, 0x01, 0x06, 0x05, 'T', 'F', 'o', 'n', 't', 0x06, 0x01, 'F', 0x00};
    // Takes the bytes of the font entry, adds the given property bytes and one closing 0x00, then
    // wraps the whole in the component stream. It works on a copy, so each case starts from the
    // same font bytes.
    const auto entry = [&](std::vector<Byte> Properties) {
        std::vector<Byte> list = font;
        list.insert(list.end(), Properties.begin(), Properties.end());
        list.push_back(0x00);
        return SettingsStream(list);
    };
    // Message is a fragment to be found in the full error text. The first stream is cut off after
    // three bytes and so bypasses SettingsStream.
    const struct {
        std::vector<Byte> Stream;
        const char* Message;
    } cases[] = {
        {{'T', 'P', 'F'}, "Settings: Unexpected end of stream"},
        {SettingsStream({0x02, 0x05}), "Invalid settings list"},
        {SettingsStream({0x01, 0x01, 0x06, 0x01, 'T', 0x00, 0x00}), "Invalid settings list"},
        {SettingsStream({0x01, 0x01, 0x06, 0x01, 'T', 0x00, 0x01, 0x00, 0x00}), "Invalid settings entry 0"},
        {SettingsStream({0x01, 0x01, 0x06, 0x07, 'T', 'B', 'u', 't', 't', 'o', 'n', 0x06, 0x00, 0x00, 0x01, 0x00, 0x00}),
         "Class TButton not found"},
        {entry({0x01, 0x06, 0x05, 'C', 'o', 'l', 'o', 'r', 0x00}), "Invalid settings entry 0"},
        {entry({0x01, 0x02, 0x05, 0x00}), "Invalid settings entry 0"},
        {entry({0x01, 0x06, 0x05, 'C', 'o', 'l', 'o', 'r', 0x06, 0x01, 'x', 0x00}),
         "Error reading F.Color: Invalid property value"},
        {entry({0x01, 0x06, 0x06, 'C', 'o', 'l', 'o', 'u', 'r', 0x02, 0x01, 0x00}),
         "Error reading F.Colour: Property Colour does not exist"},
        {entry({0x01, 0x06, 0x04, 'S', 'i', 'z', 'e', 0x02, 0x08, 0x00, 0x01, 0x00}), "Invalid settings list"},
        // a good list first, then a property that fails: nothing of the first may stay
        {SettingsStream({0x01, 0x00, 0x05, 'B', 'o', 'g', 'u', 's', 0x02, 0x01}), "Property Bogus does not exist"},
        {SettingsStream({0x01, 0x00, 0x08, 'S', 'e', 't', 't', 'i', 'n', 'g', 's', 0x02, 0x01}),
         "Invalid settings list"},
    };
    for (const auto& c : cases) {
        TZvFaceController face(nullptr);
        face.SettingObjects()->Add(new TFont(), "Kept");
        try {
            ReadFormDescription(&face, "object Face1: TZvFaceController\n  Settings = {" + Hex(c.Stream) + "}\nend\n",
                                "bad.txt");
            ADD_FAILURE() << c.Message;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.Message), AnsiString::npos) << e.Message();
            EXPECT_EQ(e.Message().rfind("bad.txt(2): Error reading Face1.Settings: ", 0), 0u) << e.Message();
        }
        // A new list may take effect only once the whole stream has been read. Otherwise the last
        // two cases, a good list followed by a failing property, would leave Kept gone.
        ASSERT_EQ(face.SettingObjects()->Count(), 1);
        EXPECT_EQ(face.SettingObjects()->Names(0), "Kept");
    }
}
