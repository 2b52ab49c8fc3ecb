/*
 * Loads one large text description into a form whose handlers are registered by name, then checks
 * that the published properties, events and references between components have arrived in the live
 * objects. The method table and the description share their strings, so an event line names a
 * table entry and not necessarily the C++ method. The fixture creates and owns the form, and the
 * tests look up its components by name. Two tests go on from the loaded state to run an action and
 * to dock a control, while a small separate component covers the reading and writing of a nested
 * object's properties.
 */
#include "controls/foundation/ZvContainers.h"
#include "controls/framework/ZvBackPanel.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "controls/framework/ZvHeaderControl.h"
#include "controls/framework/ZvPageControl.h"
#include "controls/framework/ZvScrollBarObject.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/framework/ZvSpeedButton.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/ImageList.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DragDrop.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/support/FormRoundTrip.h"

namespace {

// A form with a handler for every drag, dock, resize and context event, and an action.
class TMembersForm : public TForm {
public:
    using TForm::TForm;
    // Besides the action's OnExecute, the description binds this to the dialog's folder and type
    // events and to the header's OnSectionEndDrag, so runs does not tell which of them fired.
    void Go(TObject*) { ++runs; }
    // The cast is unchecked, so this may only be bound to an event whose sender is an action. It
    // copies the flag into the action, which lets a test flip ready and see the effect after an
    // update.
    void Ready(TObject* Sender) { static_cast<TAction*>(Sender)->SetEnabled(ready); }
    // The handlers from here to SectionDrag have empty bodies because binding them is the point.
    // Their reference arguments keep the values the caller gave them.
    void StartDrag(TObject*, TDragObject*&) {}
    void DraggedOver(TObject*, TObject*, Integer, Integer, TDragState, bool&) {}
    void DragDropped(TObject*, TObject*, Integer, Integer) {}
    void EndDrag(TObject*, TObject*, Integer, Integer) {}
    void StartDock(TObject*, TDragDockObject*&) {}
    void DockedOver(TObject*, TDragDockObject*, Integer, Integer, TDragState, bool&) {}
    void DockDropped(TObject*, TDragDockObject*, Integer, Integer) {}
    void SiteInfo(TObject*, TControl*, TRect&, TPoint, bool&) {}
    void UnDock(TObject*, TControl*, TWinControl*, bool&) {}
    void ResizeAsked(TObject*, Integer&, Integer&, bool&) {}
    void Constrained(TObject*, Integer&, Integer&, Integer&, Integer&) {}
    void ContextPopup(TObject*, TPoint, bool&) {}
    void TabImage(TObject*, Integer, Integer&) {}
    void Include(TObject*, const AnsiString&, bool, bool&) {}
    void SectionDrag(TObject*, THeaderSection*, THeaderSection*, bool&) {}
    Integer runs = 0;
    // Starts false to agree with Enabled = False in the description, so an update before a test
    // raises the flag leaves the action disabled.
    bool ready = false;
};

// The string is the name a description uses, and it can differ from the C++ name: DragOver binds
// DraggedOver, DockOver binds DockedOver and CanResize binds ResizeAsked. Changing a string here
// means changing the event lines that use it.
const TPublished<TMembersForm> membersForm = TPublished<TMembersForm>()
                                                 .Method("Go", &TMembersForm::Go)
                                                 .Method("Ready", &TMembersForm::Ready)
                                                 .Method("StartDrag", &TMembersForm::StartDrag)
                                                 .Method("DragOver", &TMembersForm::DraggedOver)
                                                 .Method("DragDropped", &TMembersForm::DragDropped)
                                                 .Method("EndDrag", &TMembersForm::EndDrag)
                                                 .Method("StartDock", &TMembersForm::StartDock)
                                                 .Method("DockOver", &TMembersForm::DockedOver)
                                                 .Method("DockDropped", &TMembersForm::DockDropped)
                                                 .Method("SiteInfo", &TMembersForm::SiteInfo)
                                                 .Method("UnDock", &TMembersForm::UnDock)
                                                 .Method("CanResize", &TMembersForm::ResizeAsked)
                                                 .Method("Constrained", &TMembersForm::Constrained)
                                                 .Method("ContextPopup", &TMembersForm::ContextPopup)
                                                 .Method("TabImage", &TMembersForm::TabImage)
                                                 .Method("Include", &TMembersForm::Include)
                                                 .Method("SectionDrag", &TMembersForm::SectionDrag);

// Several lines refer to objects that come later in the text, such as Action = Action1, ImageList
// = Images1 and DefaultPage = Sheet1, so those names can be resolved only after their targets
// exist. Label1 has no BiDiMode line on purpose of the check below: the right-to-left mode read
// from it has to come from Panel1.
const char description[] = R"(object MembersForm: TMembersForm
  ClientHeight = 300
  ClientWidth = 400
  object Panel1: TZvSimplePanel
    Left = 0
    Top = 0
    Width = 200
    Height = 100
    BiDiMode = bdRightToLeft
    ParentBiDiMode = False
    DockSite = True
    UseDockManager = True
    DragCursor = crHandPoint
    DragKind = dkDock
    DragMode = dmAutomatic
    OnCanResize = CanResize
    OnConstrainedResize = Constrained
    OnContextPopup = ContextPopup
    OnDragDrop = DragDropped
    OnDragOver = DragOver
    OnEndDrag = EndDrag
    OnStartDrag = StartDrag
    OnEndDock = EndDrag
    OnStartDock = StartDock
    OnDockDrop = DockDropped
    OnDockOver = DockOver
    OnGetSiteInfo = SiteInfo
    OnUnDock = UnDock
    object Label1: TZvSimpleLabel
      Left = 4
      Top = 4
      Caption = 'x'
      Action = Action1
      JumpMode = jmCustom
      DragCursor = crMultiDrag
      DragKind = dkDrag
      DragMode = dmAutomatic
      OnDragDrop = DragDropped
      OnDragOver = DragOver
      OnEndDrag = EndDrag
      OnStartDrag = StartDrag
      OnEndDock = EndDrag
      OnStartDock = StartDock
      OnContextPopup = ContextPopup
    end
    object Button1: TZvSpeedButton
      Left = 50
      Top = 4
      Action = Action1
    end
    object Button2: TZvSpeedButton
      Left = 80
      Top = 4
      ImageList = Images1
      ImageIndex = 2
      ListIndex = 1
      ThemeMode = ttmNone
      ThemeGlobalMode = True
    end
    object Bar1: TZvScrollBar
      Left = 0
      Top = 60
      Width = 150
      Height = 16
      Bevel.StandardStyle = lsRaised
      ThumbCursor = crHandPoint
      ThumbColor = clRed
    end
  end
  object Pages1: TZvPageControl
    Left = 0
    Top = 120
    Width = 300
    Height = 150
    DockSite = True
    DockOrientation = doHorizontal
    OnDockDrop = DockDropped
    OnDockOver = DockOver
    OnGetSiteInfo = SiteInfo
    OnUnDock = UnDock
    OnCanResize = CanResize
    OnConstrainedResize = Constrained
    OnGetImageIndex = TabImage
  end
  object Pages2: TZvPageControl
    Left = 0
    Top = 280
    Width = 100
    Height = 20
    AutoFocus = True
    DefaultPage = Sheet1
    object Sheet1: TZvTabSheet
      Caption = 'One'
    end
  end
  object Panel2: TZvSimplePanel
    Left = 210
    Top = 0
    Width = 100
    Height = 100
    AutoSize = True
    Internal = 'ZvBML30'
    BackFX.AlphaBlend.Internal = 'ZvIML30'
    object Inner1: TZvSimplePanel
      Left = 10
      Top = 10
      Width = 30
      Height = 20
    end
  end
  object Back1: TZvBackPanel
    Left = 340
    Top = 240
    Width = 40
    Height = 40
    Color = clCream
    Locked = True
    NoHandleUpdate = True
    QuickDraw = True
  end
  object OpenDialog1: TZvOpenDialog
    OptionsEx = [ofExNoPlacesBar]
    OnFolderChange = Go
    OnTypeChange = Go
    OnIncludeItem = Include
  end
  object Images1: TImageList
  end
  object Header1: TZvHeaderControl
    Align = alBottom
    DragReorder = True
    HotTrack = True
    Images = Images1
    Style = hsFlat
    Sections = <
      item
        ImageIndex = 3
        Text = 'A'
      end>
    OnSectionDrag = SectionDrag
    OnSectionEndDrag = Go
  end
  object ActionList1: TActionList
    object Action1: TAction
      Caption = 'Go'
      Hint = 'Runs it'
      Enabled = False
      Checked = True
      Category = 'Job'
      OnExecute = Go
      OnUpdate = Ready
    end
  end
end
)";

// Each loaded form belongs to the fixture object, and gtest makes a new one for each test, so what
// one test changes on its form is not seen by the next.
class FrameworkMembersTest : public FrameworkTest {
protected:
    TMembersForm* Load()
    {
        auto* form = new TMembersForm(Application);
        // The vector takes the form before the description is read, so the form is still freed if
        // reading throws.
        forms.emplace_back(form);
        ReadFormDescription(form, description, "members");
        return form;
    }
    // Callers use the result without a null check, so Name must stand in the description with the
    // type T. T cannot be deduced from the arguments and has to be given at the call.
    template <class T>
    static T* Part(TForm* Form, const char* Name)
    {
        T* part = nullptr;
        FindDescribedPart(Form, part, Name);
        return part;
    }
    // Makes unique_ptr release a form through Free instead of a plain delete.
    struct TFree {
        void operator()(TForm* Form) const { Form->Free(); }
    };
    // As a member of the derived fixture this is destroyed before the base destructors run, so the
    // forms go while the built-in font setting is still in force.
    std::vector<std::unique_ptr<TForm, TFree>> forms;
};

// Goes through the loaded form component by component, partly with the C++ getters and partly with
// published names, so a property that is stored but not published under its name shows up as well.
TEST_F(FrameworkMembersTest, EveryAddedMemberLoadsAndReadsBack)
{
    TMembersForm* form = Load();
    auto* panel = Part<TZvSimplePanel>(form, "Panel1");
    auto* label = Part<TZvSimpleLabel>(form, "Label1");
    auto* button = Part<TZvSpeedButton>(form, "Button1");
    auto* pages = Part<TZvPageControl>(form, "Pages1");
    auto* action = Part<TAction>(form, "Action1");
    auto* list = Part<TActionList>(form, "ActionList1");

    EXPECT_EQ(panel->BiDiMode(), bdRightToLeft);
    EXPECT_FALSE(panel->ParentBiDiMode());
    EXPECT_TRUE(panel->DockSite());
    EXPECT_TRUE(panel->UseDockManager());
    EXPECT_EQ(panel->DragCursor(), crHandPoint);
    EXPECT_EQ(panel->DragKind(), dkDock);
    EXPECT_EQ(panel->DragMode(), dmAutomatic);
    // Both controls are seen through their common base, so one loop covers the events they share.
    // An event holds a method and the object to call it on; Data must be the form, as the handler
    // names were looked up there.
    for (TControl* c : {static_cast<TControl*>(panel), static_cast<TControl*>(label)}) {
        EXPECT_EQ(c->OnContextPopup.Data(), static_cast<void*>(form));
        EXPECT_TRUE(c->OnDragDrop && c->OnDragOver && c->OnEndDrag && c->OnStartDrag);
        EXPECT_TRUE(c->OnEndDock && c->OnStartDock);
    }
    EXPECT_TRUE(panel->OnCanResize && panel->OnConstrainedResize);
    EXPECT_TRUE(panel->OnDockDrop && panel->OnDockOver && panel->OnGetSiteInfo && panel->OnUnDock);
    EXPECT_EQ(label->BiDiMode(), bdRightToLeft) << "from its parent";
    EXPECT_EQ(label->DragCursor(), crMultiDrag);
    EXPECT_EQ(label->DragMode(), dmAutomatic);
    EXPECT_EQ(label->Action(), action);
    EXPECT_EQ(button->Action(), action);
    EXPECT_TRUE(pages->DockSite());
    EXPECT_EQ(pages->DockOrientation, doHorizontal);
    EXPECT_TRUE(pages->OnDockDrop && pages->OnDockOver && pages->OnGetSiteInfo && pages->OnUnDock);
    EXPECT_TRUE(pages->OnCanResize && pages->OnConstrainedResize && pages->OnGetImageIndex);
    EXPECT_EQ(action->ActionList(), list);
    EXPECT_EQ(action->Caption(), "Go");
    EXPECT_EQ(action->Hint(), "Runs it");
    EXPECT_FALSE(action->Enabled());
    EXPECT_TRUE(action->Checked());
    EXPECT_EQ(action->Category(), "Job");
    EXPECT_TRUE(action->OnExecute() && action->OnUpdate);

    // Read by its published name, an enumeration comes back as the text of its value, the same
    // spelling the description uses.
    EXPECT_EQ(GetPropValue(panel, "DragKind"), "dkDock");
    auto* dialog = Part<TZvOpenDialog>(form, "OpenDialog1");
    EXPECT_TRUE(dialog->OptionsEx().Contains(ofExNoPlacesBar));
    EXPECT_TRUE(dialog->OnFolderChange && dialog->OnTypeChange && dialog->OnIncludeItem);
    auto* header = Part<TZvHeaderControl>(form, "Header1");
    EXPECT_TRUE(header->DragReorder() && header->HotTrack());
    EXPECT_EQ(header->Images(), Part<TImageList>(form, "Images1"));
    EXPECT_EQ(GetPropValue(header, "Style"), "hsFlat");
    EXPECT_EQ(header->Sections()->Items(0)->ImageIndex(), 3);
    EXPECT_TRUE(header->OnSectionDrag && header->OnSectionEndDrag);

    auto* pages2 = Part<TZvPageControl>(form, "Pages2");
    EXPECT_TRUE(pages2->AutoFocus);
    EXPECT_FALSE(pages->AutoFocus) << "a tab control's default";
    // Sheet1 is a child of Pages2 and is declared after the DefaultPage line, so this fails if the
    // name is looked up while that line is read and not tried again later.
    EXPECT_EQ(pages2->DefaultPage(), Part<TZvTabSheet>(form, "Sheet1"));
    auto* fitted = Part<TZvSimplePanel>(form, "Panel2");
    EXPECT_TRUE(fitted->AutoSize());
    // The description gives the panel a width of 100 and its only child a width of 30. AutoSize
    // brings the panel to 30, so the child's Left of 10 adds nothing to the fitted width.
    EXPECT_EQ(fitted->Width(), 30) << "fitted around its child";
    // The markers in the Internal lines stand for lists of the global container: ZvBML30 on the
    // panel gives BitmapList, ZvIML30 on the nested alpha blend object gives ImageList.
    EXPECT_EQ(fitted->ImageList(), ZvGlobalContainer()->BitmapList());
    EXPECT_EQ(fitted->BackFX()->AlphaBlend()->ImageList(), ZvGlobalContainer()->ImageList());
    auto* imaged = Part<TZvSpeedButton>(form, "Button2");
    EXPECT_EQ(imaged->ImageList(), Part<TImageList>(form, "Images1"));
    // ImageIndex = 2 is read back from slot 0 and ListIndex = 1 from slot 1, so swapping the two
    // slots would be noticed.
    EXPECT_EQ(imaged->ImageIndexOf(0), 2);
    EXPECT_EQ(imaged->ImageIndexOf(1), 1);
    EXPECT_EQ(imaged->ThemeMode(), ttmNone);
    EXPECT_TRUE(imaged->ThemeGlobalMode());
    auto* bar = Part<TZvScrollBar>(form, "Bar1");
    EXPECT_EQ(bar->Bevel()->StandardStyle(), lsRaised);
    // The description sets only ThumbCursor on the bar. The thumb object must report the same
    // cursor, so the two properties have to lead to one value.
    EXPECT_EQ(bar->ThumbCursor(), crHandPoint);
    EXPECT_EQ(bar->Thumb()->Cursor(), crHandPoint);
    EXPECT_EQ(bar->ThumbColor(), clRed);
    PPropInfo track = GetPropInfo(bar, "TrackLength");
    // Stops the test when the property is not published, because the pointer is dereferenced next.
    ASSERT_TRUE(track);
    // A property without a setter has an empty Set entry. It can still be read by name and then
    // gives the decimal text of what the getter returns.
    EXPECT_FALSE(track->Set) << "read only";
    EXPECT_EQ(GetPropValue(bar, "TrackLength"), IntToStr(bar->TrackLength()));
    auto* back = Part<TZvBackPanel>(form, "Back1");
    EXPECT_TRUE(back->Locked && back->NoHandleUpdate && back->QuickDraw);
    EXPECT_EQ(GetPropValue(back, "QuickDraw"), "True");
    EXPECT_EQ(back->Color(), clCream);
}

// A component that publishes a scroll bar's look, as the scroll boxes do.
class TLookHolder : public TComponent {
public:
    using TComponent::TComponent;
    // Hands out the address of a member, so the holder keeps ownership and the pointer is good
    // only as long as the holder lives.
    TZvScrollBarObject* Look() { return &look_; }

private:
    TZvScrollBarObject look_{this};
};

// Only a getter is registered. A line such as Look.Color = clNavy is carried out by fetching the
// object through it and setting the property there, so the getter has to return the real object
// and not a copy.
const TPublished<TLookHolder> lookHolder = TPublished<TLookHolder>().Property("Look", &TLookHolder::Look);

// Takes three nested values from text into a holder, back into text, and through a text
// description into a second holder. Both holders are then compared with the same constants, which
// catches a value lost in either direction.
TEST(FrameworkMembers, AScrollBarLooksCursorAndColorsAreReadAndWrittenByName)
{
    // Both holders are local objects with a null owner, so leaving the scope is what destroys them
    // and no owner tries to do it too.
    TLookHolder holder(nullptr);
    ReadFormDescription(&holder,
                        "object Holder: TLookHolder\n  Look.Cursor = crHandPoint\n  Look.Color = clNavy\n"
                        "  Look.ThumbColor = clRed\nend\n",
                        "look.txt");
    const AnsiString written = FormatFormDescription(DescribeComponent(&holder));
    // Pos counts from 1 and returns 0 when nothing is found, so a result other than 0 means the
    // line was written.
    EXPECT_NE(Pos("Look.Color = clNavy", written), 0);
    EXPECT_NE(Pos("Look.ThumbColor = clRed", written), 0);
    TLookHolder copy(nullptr);
    ThroughTextDescription(&holder, &copy);
    for (TLookHolder* look : {&holder, &copy}) {
        EXPECT_EQ(look->Look()->Cursor(), crHandPoint);
        EXPECT_EQ(look->Look()->Color(), clNavy);
        EXPECT_EQ(look->Look()->ThumbColor(), clRed);
    }
}

// Follows the path from the form's flag to the button: UpdateActions leads to the action's
// OnUpdate, which is Ready, Ready sets Enabled from the flag, and the linked button follows the
// action. Before the update the button already shows the action's caption and its disabled state.
TEST_F(FrameworkMembersTest, AnActionsOnUpdateEnablesItsSpeedButton)
{
    TMembersForm* form = Load();
    auto* button = Part<TZvSpeedButton>(form, "Button1");
    auto* label = Part<TZvSimpleLabel>(form, "Label1");
    EXPECT_EQ(button->Caption(), "Go");
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(label->Caption(), "x") << "a label takes a caption it has already";
    form->Show();
    // Raising the flag changes nothing by itself, since the action reads it only in Ready. The
    // flag therefore has to be set before UpdateActions is called.
    form->ready = true;
    form->UpdateActions();
    EXPECT_TRUE(button->Enabled());
    // The button must be enabled by now for the click to reach the action, whose OnExecute is Go.
    // One click has to give exactly one run.
    Click(button, {5, 5});
    EXPECT_EQ(form->runs, 1);
}

// Takes one control through docking into a page control, docking there a second time, changes of
// caption and visibility, and docking into a panel instead. The steps build on each other, so
// their order cannot be changed.
TEST_F(FrameworkMembersTest, DockedControlsGetAPageEach)
{
    TMembersForm* form = Load();
    auto* pages = Part<TZvPageControl>(form, "Pages1");
    auto* panel = Part<TZvSimplePanel>(form, "Panel1");
    // The description binds these two events on both dock sites to empty handlers. With them
    // cleared, the sites' own code alone answers whether a control may dock or leave; OnDockDrop
    // and OnDockOver stay bound.
    panel->OnGetSiteInfo = nullptr;
    panel->OnUnDock = nullptr;
    pages->OnGetSiteInfo = nullptr;
    pages->OnUnDock = nullptr;
    form->Show();
    // The form owns the control, so it is freed together with the form and needs no cleanup here.
    auto* client = new TZvSimplePanel(form);
    // No caption is set, yet the page is expected to be called Tool, so the page title comes from
    // the name at this point.
    client->SetName("Tool");
    client->SetParent(form);
    ASSERT_TRUE(client->ManualDock(pages));
    // An assertion and not an expectation, because the lines below index page 0.
    ASSERT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->Pages(0)->Caption(), "Tool");
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
    EXPECT_EQ(client->Parent(), pages->Pages(0));
    // The control fills its page while docked. After it has moved to the panel the test expects
    // alNone, so the alignment does not outlast the stay in the page.
    EXPECT_EQ(client->Align(), alClient);
    EXPECT_TRUE(client->ManualDock(pages)) << "it is docked there";
    EXPECT_EQ(pages->PageCount(), 1) << "no second page";
    // Starts as true so that the false expected below must have been written by GetSiteInfo.
    bool canDock = true;
    TRect influence;
    pages->GetSiteInfo(client, influence, {0, 0}, canDock);
    EXPECT_FALSE(canDock) << "a control hosted in a page cannot dock again";

    // The page title takes the text up to the line break: "Tools\r\nmore" gives "Tools".
    client->SetCaption("Tools\r\nmore");
    EXPECT_EQ(pages->Pages(0)->Caption(), "Tools");
    // Visibility passes from the docked control to its page. The control is shown again so that
    // the next step starts from a visible one.
    client->SetVisible(false);
    EXPECT_FALSE(pages->Pages(0)->SheetVisible());
    client->SetVisible(true);

    // Docking into another site must take the control out of its page, and the page, now without
    // its control, is removed: the count goes from 1 to 0.
    ASSERT_TRUE(client->ManualDock(panel));
    EXPECT_EQ(pages->PageCount(), 0) << "the page of an undocked control goes";
    EXPECT_EQ(client->Parent(), panel);
    EXPECT_EQ(client->Align(), alNone);
}

}  // namespace
