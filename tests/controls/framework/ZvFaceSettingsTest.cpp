/*
 * Checks how a control's flags pick its state, how state objects find their settings, how style
 * text reaches an object's properties, and how a bitmap effect describes and buffers itself.
 * Settings objects live in one named list and the states refer to them by name, so Bind has to run
 * before lookups and a removal has to be passed on to the states. The style tests follow a style
 * from choosing a section, through merging it with its parents, to writing its keys into published
 * properties.
 */
#include "controls/foundation/ZvCaptions.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "controls/framework/ZvCFCStateObject.h"
#include "controls/framework/ZvFaceIntf.h"
#include "controls/framework/ZvStyleApply.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/Label.h"

#include <gtest/gtest.h>

namespace {

// A control stand-in whose seven state flags are set by the test.
class TFlagged : public TObject, public TZvInterfaceHost, public IZvFaceClient, public IZvButtonState, public IZvEditState {
public:
    bool Focused = false, Hot = false, Pressed = false, Modified = false, ReadOnly = false, Error = false,
         Disabled = false;
    bool IsFocused() override { return Focused; }
    bool IsHot() override { return Hot; }
    bool IsTransparent() override { return false; }
    bool IsCtlXP() override { return false; }
    bool IsCtl3D() override { return true; }
    bool IsEnabled() override { return !Disabled; }
    TColor GetColor() override { return clBtnFace; }
    void SetFaceController(TZvFaceController*) override {}
    bool IsPressed() override { return Pressed; }
    bool IsModified() override { return Modified; }
    bool IsReadOnly() override { return ReadOnly; }
    bool IsError() override { return Error; }
};

TEST(ZvFaceStates, FlagPatternsGiveTheFirstMatchingState)
{
    struct TCase {
        const char* Flags;  // F H P M R E D
        TZvFaceState Expected;
    };
    // Together the rows fix the precedence: disabled, error, focused, read-only, hot, pressed,
    // modified, then normal. For example "FH....." has focus and hot set and must give fcsFocused,
    // while ".H..R.." must give fcsReadOnly although hot is set too.
    const TCase cases[] = {
        {"......D", fcsDisabled}, {"F.....D", fcsDisabled}, {".....ED", fcsDisabled}, {"F....E.", fcsError},
        {"FH.....", fcsFocused},  {"F...R..", fcsFocused},  {"....R..", fcsReadOnly}, {".H..R..", fcsReadOnly},
        {".H.....", fcsHot},      {".HPM...", fcsHot},      {"..P....", fcsPressed},  {"..PM...", fcsPressed},
        {"...M...", fcsModified}, {".......", fcsNormal},
    };
    for (const TCase& c : cases) {
        TFlagged control;
        // The pointers stand in the same order as the letters in Flags, because the loop below
        // pairs them by index. A new flag needs a place here, a character in each pattern and a
        // higher loop limit.
        bool* flags[] = {&control.Focused,  &control.Hot,   &control.Pressed, &control.Modified,
                         &control.ReadOnly, &control.Error, &control.Disabled};
        for (int i = 0; i < 7; ++i) *flags[i] = c.Flags[i] != '.';
        EXPECT_EQ(StateOf(ControlPattern(&control)), c.Expected) << c.Flags;
    }
    TObject plain;
    EXPECT_EQ(StateOf(ControlPattern(&plain)), fcsNormal) << "an object without the interfaces has no flag set";
}

TEST(ZvFaceSettings, UnnamedObjectsGetNumberedClassNames)
{
    TZvCFCSettingObjects objects(nullptr);
    EXPECT_EQ(objects.Add(new TFont(), ""), 0);
    EXPECT_EQ(objects.Add(new TFont(), ""), 1);
    EXPECT_EQ(objects.Add(new TZvColorObject(nullptr), "Back"), 2);
    EXPECT_EQ(objects.Add(nullptr, "none"), -1);
    EXPECT_EQ(objects.Names(0), "TFont0");
    EXPECT_EQ(objects.Names(1), "TFont1");
    // Removing index 0 moves TFont1 to 0 and Back to 1, so the next object lands at index 2. Its
    // name takes the number 0 that the removal released, so names do not follow the position.
    objects.Remove(objects.Objects(0));
    EXPECT_EQ(objects.Add(new TFont(), ""), 2);
    EXPECT_EQ(objects.Names(2), "TFont0") << "the first free number";
    EXPECT_EQ(objects.IndexOf("back"), 1);
}

TEST(ZvFaceSettings, RemovingOrClearingDropsTheStatesReferences)
{
    TZvCFCSettingObjects objects(nullptr);
    TZvCFCStateObjects states(nullptr, &objects);
    // Carries a removal from the object list to the states. It has to be set before the first
    // Remove or Clear, or the states would go on referring to objects that have left the list.
    objects.OnRemove = [&](TPersistent* Object) { states.Forget(Object); };
    auto* color = new TZvColorObject(nullptr);
    auto* style = new TZvStyleObject(nullptr);
    objects.Add(color, "Back");
    objects.Add(style, "Style");
    TZvCFCStateObject* hot = states.Add();
    hot->SetState(fcsHot);
    hot->Settings()->Add("Back");
    hot->Settings()->Add("Style");
    states.Bind();
    EXPECT_EQ(states.Find(ZvStateTable()[fcsHot]), hot);
    EXPECT_EQ(states.Find(ZvStateTable()[fcsFocused]), nullptr);
    EXPECT_EQ(hot->FindSetting(ClassOf<TZvColorObject>()), color);
    objects.Remove(color);
    EXPECT_EQ(hot->FindSetting(ClassOf<TZvColorObject>()), nullptr);
    EXPECT_EQ(hot->FindSetting(ClassOf<TZvStyleObject>()), style);
    objects.Clear();
    EXPECT_EQ(hot->FindSetting(ClassOf<TZvStyleObject>()), nullptr);
    EXPECT_EQ(hot->Settings()->Count(), 2) << "the names stay for a later binding";
}

TEST(ZvFaceSettings, AssignCopiesEveryKindUnderItsName)
{
    TZvCFCSettingObjects source(nullptr);
    auto* caption = new TZvFxCaption(nullptr);
    caption->SetAngle(90);
    auto* ctl = new TZvCtlSettings(nullptr);
    ctl->SetSetting(0, true);
    source.Add(caption, "Rotated");
    source.Add(ctl, "");
    TZvCFCSettingObjects copy(nullptr);
    // Assign has to replace the contents: were this entry kept, the count below would be 3 rather
    // than 2.
    copy.Add(new TFont(), "old");
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    auto* copied = dynamic_cast<TZvFxCaption*>(copy.Objects(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, caption);
    EXPECT_EQ(copied->Angle(), 90);
    // The name generated when the unnamed object was added to the source is also its name in the
    // copy.
    EXPECT_EQ(copy.Names(1), "TZvCtlSettings0");
    EXPECT_EQ(copy.Objects(1)->ClassType(), ClassOf<TZvCtlSettings>());
    EXPECT_EQ(static_cast<TZvCtlSettings*>(copy.Objects(1))->GetPropText(), "Transp.: True, CtlXP: True");
    TZvColorObject colors(nullptr);
    EXPECT_EQ(colors.GetPropText(), "clBtnFace");
}

// ---- styles ----

void SetStyleNames(TStringList& List, std::initializer_list<const char*> Names)
{
    List.SetSorted(true);
    for (const char* name : Names) List.Add(name);
}

TEST(ZvStyleSections, TheSectionFollowsStyleNameAndClass)
{
    TStringList names;
    SetStyleNames(names, {"Base", "Base.TCustomControl", "Base.TButton", "Base.TWinControl", "Base.Deep.TButton",
                          "Dark", "Dark.TControl", "Dark.TWinControl", "TButtonControl", "TButton", "TButtonLight",
                          "TButton|Flat"});
    struct TCase {
        const char* Style;
        TClass Class;
        const char* Expected;
    };
    // The nearest class within the style wins: Dark has no entry for TButton, so the choice climbs
    // to Dark.TWinControl and stops before Dark.TControl. An empty style looks for the class name
    // alone, and TLabel, which has no such section, ends on one whose last part is TControl. Light
    // is found appended to the class name, and an unknown style comes back unchanged.
    const TCase cases[] = {
        {"Base", ClassOf<TButton>(), "Base.TButton"},
        {"Base", ClassOf<TCheckBox>(), "Base.TWinControl"},
        {"Dark", ClassOf<TButton>(), "Dark.TWinControl"},
        {"Dark", ClassOf<TLabel>(), "Dark.TControl"},
        {"", ClassOf<TButton>(), "TButton"},
        {"", ClassOf<TCheckBox>(), "TButtonControl"},
        {"", ClassOf<TLabel>(), "Dark.TControl"},
        {"Light", ClassOf<TButton>(), "TButtonLight"},
        {"Missing", ClassOf<TButton>(), "Missing"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseStyleSection(names, c.Class, c.Style), c.Expected) << c.Style << " " << c.Class->ClassName();
    }
}

TEST(ZvStyleSections, StateSubStylesAreRecognised)
{
    // A state name counts in any letter case and need not be the last part, as a.pressed.b shows.
    // It does need a dotted part before it, since plain Hot is rejected below.
    for (const char* name : {"Base.Focused", "x.HOT", "a.pressed.b", "E.Modified", "E.ReadOnly", "E.WrongData", "b.disabled"})
        EXPECT_TRUE(IsStateStyleName(name)) << name;
    for (const char* name : {"Base", "Hot", "Base.TPanel", "Base|Flat"}) EXPECT_FALSE(IsStateStyleName(name)) << name;
}

TEST(ZvStyleSections, MergingPutsParentsFirstAndEndsOnCycles)
{
    TMemIniFile ini("");
    TStringList lines;
    // The sections overlap so that each key shows which one wrote it last. Base|Flat leads to Base
    // and that to (Default), and writing runs from the farthest parent to the child: A stays 0, B
    // ends as 1 and C goes from 0 over 1 to 2.
    lines.SetText("[(Default)]\nA=0\nB=0\nC=0\n[Base]\nB=1\nC=1\n[Base|Flat]\nC=2\n");
    ini.SetStrings(&lines);
    std::set<AnsiString> used;
    MergeStyleSection(ini, "Base|Flat", used);
    EXPECT_EQ(ini.ReadString(ZvStyleTempSection, "A", ""), "0");
    EXPECT_EQ(ini.ReadString(ZvStyleTempSection, "B", ""), "1");
    EXPECT_EQ(ini.ReadString(ZvStyleTempSection, "C", ""), "2");
    EXPECT_EQ(used.size(), 3u);
    std::set<AnsiString> again;
    MergeStyleSection(ini, "(Default)", again);
    EXPECT_EQ(again.size(), 1u) << "(Default) has no parent";
}

// A settings object with a property of each kind a style sets.
class TStyled : public TZvObject {
public:
    TStyled() : TZvObject(nullptr) {}
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(TBitmap* Value) { bitmap_->Assign(Value); }
    TColor Color = clBlack;
    Integer Width = 0;
    TZvAlignment Alignment = agTopLeft;
    Double Ratio = 0;
    AnsiString Text;
    TFontStyles Styles;

private:
    std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
    std::unique_ptr<TBitmap> bitmap_ = std::make_unique<TBitmap>();
};

// Constructing this table publishes the members under the names that style keys use. The order of
// calls matters: Type follows the Color entry and attaches the TColor type information to that
// property, which the test below sets from color names.
const TPublished<TStyled> styled = TPublished<TStyled>()
                                       .Property("Font", &TStyled::Font, &TStyled::SetFont)
                                       .Property("Bitmap", &TStyled::Bitmap, &TStyled::SetBitmap)
                                       .Property("Color", &TStyled::Color)
                                       .Type(TypeInfoTColor())
                                       .Property("Width", &TStyled::Width)
                                       .Property("Alignment", &TStyled::Alignment)
                                       .Property("Ratio", &TStyled::Ratio)
                                       .Property("Text", &TStyled::Text)
                                       .Property("Styles", &TStyled::Styles);

TEST(ZvStyleSections, ApplyingSetsEachKindAndSkipsWhatDoesNotFit)
{
    TBitmap picture;
    picture.SetSize(3, 2);
    TMemoryStream bytes;
    picture.SaveToStream(&bytes);
    // Saving leaves the position at the end, and WriteBinaryStream reads from the current position
    // on, so without the rewind the key would get no data.
    bytes.SetPosition(0);
    TMemIniFile ini("");
    ini.WriteBinaryStream("S", "Bitmap", &bytes);
    struct TKey {
        const char* Key;
        const char* Value;
    };
    // Eight of these twelve keys fit, and the Bitmap key makes nine. The other four are skipped:
    // _StyleKind and Missing.Path name no property, Width:string disagrees with the property's
    // type, so Width stays 7 and not 99, and Font.Name.Deep goes on past a property that holds no
    // object.
    const TKey keys[] = {
        {"Font.Color:TColor", "clRed"}, {"Font.Size", "14"},      {"Color", "clLime"},
        {"Width:Integer", "7"},         {"Alignment", "4"},       {"Ratio", "0.25"},
        {"Text", "hello"},              {"Styles", "[fsBold]"},   {"_StyleKind:integer", "3"},
        {"Width:string", "99"},         {"Missing.Path", "1"},    {"Font.Name.Deep", "x"},
    };
    for (const TKey& key : keys) ini.WriteString("S", key.Key, key.Value);
    // Values that do not convert, between good ones.
    const TKey bad[] = {{"Alignment", "9"}, {"Ratio", "abc"}, {"Text", "kept"}, {"Color", "clNoSuchColour"}, {"Width", "x"}};
    for (const TKey& key : bad) ini.WriteString("Bad", key.Key, key.Value);
    TStyled target;
    Integer changes = 0;
    target.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    const Integer applied = ApplyStyleSection(ini, "S", &target);
    EXPECT_EQ(applied, 9);
    // The second section goes into the same target, so its bad values have good ones to spoil:
    // Width must still be 7 after "x" and Alignment still agCenter after "9". Text alone converts,
    // hence the count of 1.
    EXPECT_EQ(ApplyStyleSection(ini, "Bad", &target), 1);
    EXPECT_EQ(target.Font()->Color(), clRed);
    EXPECT_EQ(target.Font()->Size(), 14);
    EXPECT_EQ(target.Color, clLime);
    EXPECT_EQ(target.Width, 7);
    EXPECT_EQ(target.Alignment, agCenter);
    EXPECT_DOUBLE_EQ(target.Ratio, 0.25);
    EXPECT_EQ(target.Text, "kept");
    EXPECT_EQ(target.Styles, TFontStyles{fsBold});
    EXPECT_EQ(target.Bitmap()->Width(), 3);
    EXPECT_EQ(target.Bitmap()->Height(), 2);
    EXPECT_FALSE(target.Updating()) << "the bracket is closed after bad keys";
    EXPECT_EQ(changes, 2) << "one change per applied section";
}

}  // namespace

namespace {

TEST(ZvBitmapEffect, TextsAndHasEffectFollowTheSettings)
{
    TZvBitmapEffectObject effect(nullptr);
    EXPECT_FALSE(effect.HasEffect());
    EXPECT_EQ(effect.GetPropText(), "{Disabled}");
    effect.SetFlag(5, true);
    EXPECT_FALSE(effect.HasEffect()) << "monochrome alone";
    EXPECT_EQ(effect.GetPropText(), "{Disabled}");
    effect.AlphaBlend()->FillObject()->SetStyle(sfBrush);
    EXPECT_TRUE(effect.HasEffect());
    EXPECT_EQ(effect.AlphaBlend()->GetPropText(), "{Enabled (brush), strength: 0.600}");
    effect.AlphaBlend()->SetStrength(1.0f);
    EXPECT_FALSE(effect.HasEffect()) << "full strength blends nothing";
    // Flags 0 to 3 appear in the text as FV, FH, GS and INV, and the brightness as B. Alpha comes
    // first although its strength is set last, so the text has a fixed order. Flag 5 is still set
    // but adds no part.
    for (Integer flag : {0, 1, 2, 3}) effect.SetFlag(flag, true);
    effect.SetBrightness(-20);
    effect.AlphaBlend()->SetStrength(0.5f);
    EXPECT_EQ(effect.GetPropText(), "{alpha,FV,FH,GS,INV,B}");
}

TEST(ZvBitmapEffect, TheBufferKeepsTheFirstResultUntilReset)
{
    TZvBitmapEffectObject effect(nullptr);
    effect.SetFlag(4, true);
    // Flag 4 creates the buffer at once, but it holds no result before the first Apply, so it is
    // not valid yet.
    ASSERT_NE(effect.Buffer(), nullptr);
    EXPECT_FALSE(effect.BufferValid());
    effect.SetFlag(3, true);  // invert
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(4, 2);
    picture.Canvas()->Brush()->SetColor(clBlack);
    picture.Canvas()->FillRect({0, 0, 4, 2});
    effect.Apply(&picture);
    EXPECT_EQ(picture.Canvas()->Pixels(1, 1), clWhite);
    EXPECT_TRUE(effect.BufferValid());
    // Painting black again undoes the first inversion, so white after the second Apply cannot be
    // left over from the first.
    picture.Canvas()->FillRect({0, 0, 4, 2});
    effect.Apply(&picture);
    EXPECT_EQ(picture.Canvas()->Pixels(1, 1), clWhite) << "taken from the buffer";
    effect.SetFlag(4, false);
    EXPECT_EQ(effect.Buffer(), nullptr);
}

}  // namespace
