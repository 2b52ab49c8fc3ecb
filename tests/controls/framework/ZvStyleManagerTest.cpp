/*
 * Loads one small style text into a style manager and checks what ends up on simple panels. The
 * text goes in through a string stream, and styles are then applied by name, through a face
 * controller's states, or by a controller linked to both manager and panel. The sections give
 * different values for colour, caption and hint, so the value read back from a panel tells which
 * section supplied it. The last test sends the same styles through a form description and reads
 * them from the component made there.
 */
#include "controls/framework/ZvCFCSettingObject.h"
#include "controls/framework/ZvFaceController.h"
#include "controls/framework/ZvPanels.h"
#include "controls/framework/ZvStyleApply.h"
#include "controls/framework/ZvStyleManager.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

// A key may carry its type after a colon, as Color:TColor does. (Default) sets all three
// properties, so a merged style always has a value to fall back on.
const char* const StyleText =
    "[(Default)]\nColor:TColor=clRed\nCaption=default\nHint=default\n"
    "[Base]\nCaption=base\n[Base|Flat]\nColor:TColor=clLime\n[Base.hot]\nColor:TColor=clBlue\n"
    "[Other]\nCaption=other\n[Other.TZvSimplePanel]\nHint=panel\n";

void Load(TZvStyleManager& manager, const AnsiString& text)
{
    // The stream lives only for this call, so the styles must be fully read when LoadFromStream
    // returns.
    TStringStream stream(text);
    manager.LoadFromStream(&stream);
}

// The controller's disabled state takes the sub-style "Flat".
void StyleDisabledAsFlat(TZvFaceController& controller)
{
    auto* style = new TZvStyleObject(nullptr);
    style->SetStyleName("Flat");
    controller.SettingObjects()->Add(style, "Style");
    TZvCFCStateObject* disabled = controller.States()->Add();
    disabled->SetState(fcsDisabled);
    disabled->Settings()->Add("Style");
    // Bind comes last, when the setting object and the state's entry are both in place under the
    // same name, "Style".
    controller.States()->Bind();
}

class ZvStyleManagerTest : public FrameworkTest {};

}  // namespace

TEST_F(ZvStyleManagerTest, LoadingNamesTheStylesAndTellsTheLinksOnce)
{
    TZvStyleManager manager(nullptr);
    EXPECT_EQ(manager.StyleNames().Count(), 0) << "the store starts empty";
    Integer changes = 0;
    TZvChangeLink link;
    link.OnChange = TNotifyEvent::Bind([&](TObject* sender) {
        EXPECT_EQ(sender, &manager);
        ++changes;
    });
    manager.RegisterChangeLink(&link);
    Load(manager, StyleText);
    // The text holds six sections, yet one load gives one notification.
    EXPECT_EQ(changes, 1);
    // Five names come from six sections: Base.hot is not listed, while the dotted
    // Other.TZvSimplePanel is.
    EXPECT_EQ(manager.StyleNames().Text(), "(Default)\nBase\nBase|Flat\nOther\nOther.TZvSimplePanel\n");

    TZvStyleManager copy(nullptr);
    copy.Assign(&manager);
    EXPECT_EQ(copy.StyleNames().Text(), manager.StyleNames().Text());
    // Locals die in reverse order, so the link goes before the manager. It is taken off while both
    // still exist.
    manager.UnregisterChangeLink(&link);
}

TEST_F(ZvStyleManagerTest, MergedStylesApplyParentsFirstAndLeaveNoWorkSection)
{
    TForm form(nullptr);
    auto* panel = new TZvSimplePanel(&form);
    panel->SetParent(&form);
    TZvStyleManager manager(nullptr);
    // The bad colour stands before the caption, so the caption can arrive only if reading goes on
    // after the failed value.
    Load(manager, StyleText + AnsiString("[Bad]\nColor:TColor=clNoSuchColour\nCaption=kept\n"));

    // (Default) < Base < Base|Flat.
    manager.ApplyStyle(panel, "Base", "", true);
    // [Base] has no colour or hint, so both come from (Default), while its caption replaces
    // "default".
    EXPECT_EQ(panel->Color(), clRed);
    EXPECT_EQ(panel->Caption(), "base");
    EXPECT_TRUE(panel->Hint() == u"default");
    manager.ApplyStyle(panel, "Base", "Flat", true);
    // The colour goes from clRed in (Default) to clLime in Base|Flat; the caption stays "base"
    // because the sub-style has none.
    EXPECT_EQ(panel->Color(), clLime);
    EXPECT_EQ(panel->Caption(), "base");
    EXPECT_FALSE(manager.Ini().SectionExists(ZvStyleTempSection));
    // A style with a sub-style for the control's class takes that one.
    manager.ApplyStyle(panel, "Other", "", true);
    EXPECT_TRUE(panel->Hint() == u"panel");
    // The caption is "default" and not "other": the class sub-style is laid over (Default), and
    // the [Other] section itself takes no part.
    EXPECT_EQ(panel->Caption(), "default");

    // Without merging the section alone; a value that does not convert is skipped.
    manager.ApplyStyle(panel, "Bad", "", false);
    // This red is left from the merged style applied just before, since [Bad] sets no usable
    // colour.
    EXPECT_EQ(panel->Color(), clRed);
    EXPECT_EQ(panel->Caption(), "kept");
}

TEST_F(ZvStyleManagerTest, AControllersStatesPickTheirSubStyles)
{
    TForm form(nullptr);
    auto* first = new TZvSimplePanel(&form);
    first->SetParent(&form);
    auto* second = new TZvSimplePanel(&form);
    second->SetParent(&form);
    TZvStyleManager manager(nullptr);
    Load(manager, StyleText);
    TZvFaceController controller(nullptr);
    controller.SetStyleName("Base");
    StyleDisabledAsFlat(controller);

    manager.ApplyControlState(&controller, first);
    EXPECT_EQ(first->Color(), clRed) << "the Normal state takes the base style";
    EXPECT_EQ(first->Caption(), "base");
    first->SetEnabled(false);
    // The panel is not linked to the controller here, so the new state counts only when it is
    // applied again.
    manager.ApplyControlState(&controller, first);
    EXPECT_EQ(first->Color(), clLime) << "Base|Flat";

    manager.ApplyStyleToAll({first, second}, "Other");
    EXPECT_TRUE(second->Hint() == u"panel");
    // [Other] and its sub-style set no colour, so red shows that this call merges (Default) too.
    EXPECT_EQ(second->Color(), clRed);
}

TEST_F(ZvStyleManagerTest, ALinkedControllerStylesItsControlsAsTheirStateAndTheStylesChange)
{
    TForm form(nullptr);
    auto* panel = new TZvSimplePanel(&form);
    panel->SetParent(&form);
    // Made on the heap so that the test can delete it while the controller still lives.
    auto* manager = new TZvStyleManager(nullptr);
    Load(*manager, StyleText);
    TZvFaceController controller(nullptr);
    StyleDisabledAsFlat(controller);
    panel->SetFaceController(&controller);

    controller.SetStyleName("Base");
    EXPECT_EQ(panel->Caption(), "") << "no style without a manager";
    controller.SetStyleManager(manager);
    EXPECT_EQ(panel->Caption(), "base");
    EXPECT_EQ(panel->Color(), clRed);
    panel->SetEnabled(false);
    EXPECT_EQ(panel->Color(), clLime) << "the disabled state's sub-style";
    // Back to the Normal state, so that the reload below is seen through the plain Base style.
    panel->SetEnabled(true);
    Load(*manager, "[Base]\nCaption=changed\n");
    EXPECT_EQ(panel->Caption(), "changed") << "a change of the styles reaches the clients";

    delete manager;
    // Deleting the manager clears the controller's pointer, so the next style name finds nothing
    // to apply and the panel keeps its last caption.
    EXPECT_EQ(controller.StyleManager(), nullptr);
    controller.SetStyleName("Other");
    EXPECT_EQ(panel->Caption(), "changed");
}

TEST_F(ZvStyleManagerTest, StylesTravelInFormDescriptions)
{
    TZvStyleManager source(nullptr);
    Load(source, StyleText);
    TMemoryStream saved;
    source.SaveToStream(&saved);
    AnsiString hex;
    // Reading through Byte keeps values of 128 and above from turning negative; each byte gives
    // two digits, so 10 becomes 0A.
    for (Int64 i = 0; i < saved.Size(); ++i) hex += IntToHex(static_cast<Integer>(static_cast<const Byte*>(saved.Memory())[i]), 2);

    TComponent root(nullptr);
    ReadFormDescription(&root,
                        "object Root: TComponent\n  object Styles1: TZvStyleManager\n    Style = {" + hex +
                            "}\n  end\nend\n",
                        "styles.txt");
    auto* read = dynamic_cast<TZvStyleManager*>(root.Components(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StyleNames().Text(), source.StyleNames().Text());
    // The type suffix is part of the stored key, so the lookup needs "Color:TColor" in full.
    EXPECT_EQ(read->Ini().ReadString("Base|Flat", "Color:TColor", ""), "clLime");
}
