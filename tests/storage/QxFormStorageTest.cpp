#include "platform/classes/FormReader.h"
#include "platform/rtl/Files.h"
#include "storage/QxFormStorage.h"
#include "StorageTestSupport.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

namespace {

class FormPlacementTest : public UiTest {
protected:
    FormPlacementTest()
    {
        Headless().SetMonitors({primary});
        storage = std::make_unique<TSpyIniStorage>(nullptr);
        storage->SetLocation(flCustom);
        storage->SetFileName(temp.Path("p.ini"));
        storage->AutoFlush = true;
    }
    ~FormPlacementTest() override
    {
        forms.clear();
        Headless().SetMonitors({primary});
    }
    // A form at (100, 50) of 400 x 300 with a form storage on the storage, loaded as from a description.
    TForm* MakeForm(const AnsiString& Name = "Probe")
    {
        auto* form = new TForm(nullptr);
        forms.emplace_back(form);
        form->SetName(Name);
        form->SetBounds(100, 50, 400, 300);
        placement = new TQxFormStorage(form);
        placement->IncludeState(csLoading);
        placement->SetAppStorage(storage.get());
        placement->SetAppStoragePath("%FORM_NAME%\\");
        placement->Loaded();
        return form;
    }
    void Stored(const AnsiString& Text)
    {
        storage->SetDocumentText(Text);
        storage->Flush();
    }
    AnsiString Key(const AnsiString& Name) { return storage->ReadString("Probe\\" + Name); }

    TTempFolder temp;
    TMonitorInfo primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
    std::unique_ptr<TSpyIniStorage> storage;
    std::vector<std::unique_ptr<TForm>> forms;
    TQxFormStorage* placement = nullptr;
};

TEST_F(FormPlacementTest, WithoutStoredValuesTheDesignedBoundsStayAndACloseWritesThem)
{
    TForm* form = MakeForm();
    form->Show();
    Pump();
    EXPECT_EQ(form->BoundsRect(), Rect(100, 50, 500, 350));
    const Integer flushes = storage->Flushes;
    form->Close();
    EXPECT_EQ(storage->Flushes, flushes + 1);
    EXPECT_EQ(storage->GetDocumentText(), "[Probe]\nFormVersion=0\nShowCmd=1\nFlags=0\nPixelsPerInch=96\n"
                                          "MinMaxPos(1920x1080)=-1,-1,-4,-4\nMinMaxPos=-1,-1,-4,-4\n"
                                          "NormPos(1920x1080)=100,50,500,350\nNormPos=100,50,500,350\n");
}

TEST_F(FormPlacementTest, StoredRectanglesApplyOnlyWhenSound)
{
    struct Case {
        AnsiString stored;
        TRect expected;
    };
    const Case cases[] = {
        {"NormPos=10,20,210,170", Rect(10, 20, 210, 170)},
        {"NormPos(1920x1080)=30,40,130,140\nNormPos=10,20,210,170", Rect(30, 40, 130, 140)},
        {"NormPos=10,20", Rect(10, 20, 400, 300)},  // the width is Width minus the first number
        {"NormPos=10,20,210,170\nPixelsPerInch=120", Rect(100, 50, 500, 350)},
        {"NormPos=210,20,10,170", Rect(100, 50, 500, 350)},
        {"NormPos=10,170,210,20", Rect(100, 50, 500, 350)},
        {"NormPos=2500,100,2900,400", Rect(1520, 100, 1920, 400)},  // onto the nearest work area
    };
    for (const Case& c : cases) {
        Stored("[Probe]\n" + c.stored + "\n");
        TForm* form = MakeForm();
        form->Show();
        Pump();
        EXPECT_EQ(form->BoundsRect(), c.expected) << c.stored;
        forms.clear();
    }
}

TEST_F(FormPlacementTest, TheStoredShowCommandSetsTheState)
{
    const std::pair<const char*, TWindowState> cases[] = {
        {"2", wsMinimized}, {"3", wsMaximized}, {"4", wsNormal}, {"1", wsNormal}};
    for (const auto& [show, state] : cases) {
        Stored(AnsiString("[Probe]\nShowCmd=") + show + "\nNormPos=10,20,210,170\nPixelsPerInch=120\n");
        TForm* form = MakeForm();
        form->Show();
        Pump();
        EXPECT_EQ(form->WindowState(), state) << show;
        forms.clear();
    }
}

TEST_F(FormPlacementTest, AMaximisedFormSavesItsNormalRectangle)
{
    TForm* form = MakeForm();
    form->Show();
    Pump();
    form->SetWindowState(wsMaximized);
    Pump();
    ASSERT_NE(form->Width(), 400);
    form->Close();
    EXPECT_EQ(Key("ShowCmd"), "3");
    EXPECT_EQ(Key("NormPos"), "100,50,500,350");
}

TEST_F(FormPlacementTest, ASecondMonitorThatWentAwayMovesTheFormBack)
{
    Headless().SetMonitors({primary, {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1000}, false}});
    Stored("[Probe]\nNormPos=2000,100,2400,400\n");
    TForm* form = MakeForm();
    form->Show();
    Pump();
    EXPECT_EQ(form->Left(), 2000);
    forms.clear();
    Headless().SetMonitors({primary});
    form = MakeForm();
    form->Show();
    Pump();
    EXPECT_EQ(form->BoundsRect(), Rect(1520, 100, 1920, 400));
}

TEST_F(FormPlacementTest, ARefusedCloseWritesNothingAndANeverShownFormOnlyItsVersion)
{
    TForm* form = MakeForm();
    form->OnCloseQuery = TCloseQueryEvent::Bind([](TObject*, bool& CanClose) { CanClose = false; });
    placement->Loaded();
    form->Show();
    Pump();
    const AnsiString before = storage->GetDocumentText();
    form->Close();
    EXPECT_EQ(storage->GetDocumentText(), before);
    forms.clear();

    Stored("");
    form = MakeForm();
    placement->SaveFormPlacement();
    EXPECT_EQ(storage->GetDocumentText(), "[Probe]\nFormVersion=0\n");
}

TEST(StoredProps, EntriesSplitAndResolveAgainstTheOwner)
{
    TComponent owner(nullptr);
    auto* label = new TComponent(&owner);
    label->SetName("lblCalX");
    TStringList list;
    list.SetText("lblCalX.caption\n noDot\n.Caption\n missing.Text\n lblCalX . Tag \n");
    ResolveStoredProps(&owner, &list, true);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Objects(0), label);
    label->SetName("lblRenamed");
    ResolveStoredProps(&owner, &list, false);
    EXPECT_EQ(list.Text(), "lblRenamed.caption\nlblRenamed.Tag\n");
}

}  // namespace
