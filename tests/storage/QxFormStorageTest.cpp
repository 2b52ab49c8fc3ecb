/*
 * Checks how TQxFormStorage saves and restores a form's position, window state, size limits and
 * named values, and how stored property entries resolve to components. The fixture puts ini text
 * into a spy storage, builds a form with a storage component much as a form reader would, shows it
 * and pumps the message loop, then compares bounds, state or the written document. Stored text has
 * to be in place before the form is shown, because showing applies it and closing writes it back.
 * The tests without a window work directly on TQxValue and on the entry list.
 */
#include "platform/classes/FormReader.h"
#include "platform/rtl/Files.h"
#include "platform/ui/EventLoop.h"
#include "storage/QuStrings.h"
#include "storage/QxFormStorage.h"
#include "StorageTestSupport.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ExpectRaises.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

namespace {

// A form whose own window procedure answers the hit test with Hit.
class THitForm : public TForm {
public:
    using TForm::TForm;
    LRESULT Hit = HTCLIENT;

protected:
    void WndProc(TMessage& Message) override
    {
        // The inherited procedure runs first and its answer to the hit test is then overwritten,
        // so Hit is what a hook behind this procedure gets to see.
        TForm::WndProc(Message);
        if (Message.Msg == WM_NCHITTEST) Message.Result = Hit;
    }
};

// Holds one ini storage shared by the forms a test makes. The forms keep a plain pointer to it, so
// they have to go before it does.
class FormPlacementTest : public UiTest {
protected:
    FormPlacementTest()
    {
        // The monitor layout is set before a form exists, since the expected rectangles and the
        // resolution in the key names depend on it.
        Headless().SetMonitors({primary});
        storage = std::make_unique<TSpyIniStorage>(nullptr);
        storage->SetLocation(flCustom);
        storage->SetFileName(temp.Path("p.ini"));
        storage->AutoFlush = true;
    }
    // The forms go while the test's monitor layout still stands; then the single monitor is put
    // back for tests that had added a second one.
    ~FormPlacementTest() override
    {
        forms.clear();
        Headless().SetMonitors({primary});
    }
    // A form at (100, 50) of 400 x 300 with a form storage on the storage, loaded as from a description.
    // The application's main form when Main is set (the application owns it then).
    template <class F = TForm>
    F* MakeForm(const AnsiString& Name = "Probe", bool Main = false)
    {
        F* form = nullptr;
        if (Main) Application->CreateForm(form);
        else form = new F(nullptr);
        forms.emplace_back(form);
        form->SetName(Name);
        form->SetBounds(100, 50, 400, 300);
        // The form owns the component. The member points to the one made last and dangles once
        // that form is freed, until the next call sets it again.
        placement = new TQxFormStorage(form);
        // The storage and path are set under csLoading and Loaded() ends the phase, the same order
        // in which a component read from a description is completed.
        placement->IncludeState(csLoading);
        placement->SetAppStorage(storage.get());
        // The placeholder becomes the form's name, so a form named Probe keeps its keys in the
        // section [Probe].
        placement->SetAppStoragePath("%FORM_NAME%\\");
        placement->Loaded();
        return form;
    }
    void Stored(const AnsiString& Text)
    {
        // Flushed at once, so that the file and the document in memory hold the same text before a
        // form reads it.
        storage->SetDocumentText(Text);
        storage->Flush();
    }
    // Looks in the section Probe only, so it suits forms made with the default name.
    AnsiString Key(const AnsiString& Name) { return storage->ReadString("Probe\\" + Name); }

    TTempFolder temp;
    // The work area ends 40 pixels above the bottom of the monitor; a form is moved back onto the
    // work area, not the full screen.
    TMonitorInfo primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
    std::unique_ptr<TSpyIniStorage> storage;
    // Declared after storage and therefore destroyed before it.
    std::vector<std::unique_ptr<TForm>> forms;
    TQxFormStorage* placement = nullptr;
};

// A form of 400 x 300 at (100, 50) has the edges 100, 50, 500, 350, and these are written both
// under the plain key and under the one naming the resolution.
TEST_F(FormPlacementTest, WithoutStoredValuesTheDesignedBoundsStayAndACloseWritesThem)
{
    TForm* form = MakeForm();
    form->Show();
    Pump();
    EXPECT_EQ(form->BoundsRect(), Rect(100, 50, 500, 350));
    // Counted after showing, so that the difference is the close alone: eight keys go out in a
    // single flush even though AutoFlush is on.
    const Integer flushes = storage->Flushes;
    form->Close();
    EXPECT_EQ(storage->Flushes, flushes + 1);
    EXPECT_EQ(storage->GetDocumentText(), "[Probe]\nFormVersion=0\nShowCmd=1\nFlags=0\nPixelsPerInch=96\n"
                                          "MinMaxPos(1920x1080)=-1,-1,-4,-4\nMinMaxPos=-1,-1,-4,-4\n"
                                          "NormPos(1920x1080)=100,50,500,350\nNormPos=100,50,500,350\n");
}

// A rectangle counts only if its edges are in order and its pixel density matches the screen's;
// otherwise the designed bounds stay. The key with the current resolution wins over the plain one.
// With only "10,20" stored, the form's 400 and 300 stand in as right and bottom edge, giving 390 x
// 280. For 2500..2900 the width of 400 is kept and the left edge becomes 1920 - 400 = 1520.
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

// The state is applied even where the rectangle is refused: the density of 120 rules out NormPos,
// yet ShowCmd still takes effect. Both 4 and 1 lead to a normal window.
TEST_F(FormPlacementTest, TheStoredShowCommandSetsTheState)
{
    // Another form takes the role of main form, because a main form stored as minimised goes
    // through the application instead, as the next test shows.
    MakeForm("Main", true);
    const std::pair<const char*, TWindowState> cases[] = {
        {"2", wsMinimized}, {"3", wsMaximized}, {"4", wsNormal}, {"1", wsNormal}};
    for (const auto& [show, state] : cases) {
        Stored(AnsiString("[Probe]\nShowCmd=") + show + "\nNormPos=10,20,210,170\nPixelsPerInch=120\n");
        TForm* form = MakeForm();
        form->Show();
        Pump();
        EXPECT_EQ(form->WindowState(), state) << show;
        // Removes only the probe form; the main form at the front of the list stays for the next
        // round.
        forms.pop_back();
    }
}

TEST_F(FormPlacementTest, AStoredMinimisedMainFormAsksTheApplicationToMinimise)
{
    Stored("[Probe]\nShowCmd=2\n");
    TForm* form = MakeForm("Probe", true);
    ASSERT_EQ(Application->MainForm(), form);
    form->Show();
    EXPECT_EQ(form->WindowState(), wsNormal) << "until the posted request is served";
    Pump();
    EXPECT_EQ(form->WindowState(), wsMinimized);
    // Emptied so that the ShowCmd read below can only come from this save, not from the text
    // stored at the start.
    storage->SetDocumentText(AnsiString());
    placement->SaveFormPlacement();
    EXPECT_EQ(Key("ShowCmd"), "2") << "a minimised application";
    // The restore request goes to the application's window, since it was the application that was
    // minimised.
    PostMessage(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    placement->SaveFormPlacement();
    EXPECT_EQ(Key("ShowCmd"), "1");
}

// Maximising changes the current bounds, but NormPos has to keep the rectangle the form returns
// to. The assertion on the width makes sure the form really grew; without it the saved rectangle
// would prove nothing.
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
    // The second monitor spans x from 1920 to 3200, so a form at 2000..2400 lies wholly on it and
    // stays. Once that monitor is gone, the same stored text ends at the right edge of the first
    // one.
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
    // MakeForm has already run Loaded() before the query handler was assigned, so it runs again
    // with the handler in place.
    placement->Loaded();
    form->Show();
    Pump();
    const AnsiString before = storage->GetDocumentText();
    form->Close();
    EXPECT_EQ(storage->GetDocumentText(), before);
    forms.clear();

    // Starts from an empty document, so whatever a save writes for a form without a shown window
    // stands alone in it.
    Stored("");
    form = MakeForm();
    placement->SaveFormPlacement();
    EXPECT_EQ(storage->GetDocumentText(), "[Probe]\nFormVersion=0\n");
}

// Goes through three stages on one form: no limits, single limits, and a frozen size. After each
// of the last two the settings are taken back, and the form must answer as if they had never been
// made.
TEST_F(FormPlacementTest, SizeLimitsAndPreventResizeAnswerTheFormsMessagesOnlyWhileInUse)
{
    THitForm* form = MakeForm<THitForm>();
    form->Show();
    Pump();
    const auto query = [&] {
        // Each field gets a number of its own, so a limit written into the wrong field shows up in
        // the comparison.
        TMinMaxInfo info{{0, 0}, {11, 12}, {13, 14}, {15, 16}, {17, 18}};
        form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    };
    const auto same = [](const TMinMaxInfo& a, const TMinMaxInfo& b) {
        return a.ptMaxSize == b.ptMaxSize && a.ptMaxPosition == b.ptMaxPosition &&
               a.ptMinTrackSize == b.ptMinTrackSize && a.ptMaxTrackSize == b.ptMaxTrackSize;
    };
    const TMinMaxInfo untouched{{0, 0}, {11, 12}, {13, 14}, {15, 16}, {17, 18}};
    EXPECT_TRUE(same(query(), untouched));  // nothing in use: no hook

    TQxWinMinMaxInfo limits(nullptr);
    // Only the three fields set here may change in the answer. The position takes a negative
    // number, so -4 is a real limit and not a sign for unset.
    limits.SetValue(TQxWinMinMaxInfo::MinTrackWidth, 300);
    limits.SetValue(TQxWinMinMaxInfo::MaxTrackHeight, 500);
    limits.SetValue(TQxWinMinMaxInfo::MaxPosLeft, -4);
    placement->SetMinMaxInfo(&limits);
    EXPECT_TRUE(same(query(), {{0, 0}, {11, 12}, {-4, 14}, {300, 16}, {17, 500}}));

    // Zero means no limit: the message then keeps the numbers it came with.
    placement->MinMaxInfo()->SetValue(TQxWinMinMaxInfo::MinTrackWidth, 0);
    placement->MinMaxInfo()->SetValue(TQxWinMinMaxInfo::MaxTrackHeight, 0);
    placement->MinMaxInfo()->SetValue(TQxWinMinMaxInfo::MaxPosLeft, 0);
    EXPECT_TRUE(same(query(), untouched));

    // Freezing the size sets the smallest and the largest tracking size to the present 400 x 300
    // and takes away the maximise button.
    placement->SetPreventResize(true);
    EXPECT_FALSE(form->BorderIcons().Contains(biMaximize));
    EXPECT_TRUE(same(query(), {{0, 0}, {11, 12}, {13, 14}, {400, 300}, {400, 300}}));
    for (const LRESULT hit : {HTCLIENT, HTLEFT, HTBOTTOMRIGHT, HTCAPTION}) {
        form->Hit = hit;
        // The codes from HTLEFT to HTBOTTOMRIGHT are consecutive and stand for the sizing borders.
        // These turn into HTNOWHERE, while the client area and the caption pass through, so the
        // window can still be moved.
        const LRESULT expected = hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? HTNOWHERE : hit;
        EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, 0), expected) << hit;
    }
    placement->SetPreventResize(false);
    EXPECT_TRUE(form->BorderIcons().Contains(biMaximize));
    form->Hit = HTLEFT;
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, 0), HTLEFT);
}

// Values pass through the ini text and must come back as the kind they had, not as strings. A
// KeyString encodes the stored text, and OnSave may change what is written.
TEST_F(FormPlacementTest, StoredValuesKeepTheirKindAndAKeyEncodesThem)
{
    MakeForm();
    TQxStoredValues* values = placement->StoredValues();
    const auto add = [&](const char* name, const TQxValue& value) {
        TQxStoredValue* item = values->Add();
        item->SetName(name);
        item->Value = value;
        return item;
    };
    add("Count", 5);
    add("Scale", 1.5);
    add("Seen", true);
    add("When", TQxDateTimeValue{EncodeDate(2024, 3, 1)});
    TQxStoredValue* secret = add("Secret", AnsiString("pw"));
    secret->KeyString = "k";
    TQxStoredValue* doubled = add("Doubled", 21);
    doubled->OnSave = TQxStoredValueEvent::Bind([](TQxStoredValue*, TQxValue& v) { v = std::get<Integer>(v) * 2; });
    // Names are compared without regard to case, so "count" collides with "Count". The item was
    // added before its name was refused and stays behind without one, which is why the last item
    // is deleted next.
    ExpectRaises<EQxException>([&] { add("count", 1); }, "In der Stringliste sind Duplikate nicht erlaubt");
    values->Delete(values->Count() - 1);

    placement->RestoreFormPlacement();  // nothing stored: every value keeps its own
    EXPECT_EQ(values->FindValue("Count")->Value, TQxValue(5));
    placement->SaveFormPlacement();
    EXPECT_EQ(Key("Count"), "5");
    EXPECT_EQ(Key("Secret"), XorHexEncode("k", "pw"));
    EXPECT_EQ(Key("Doubled"), "42");
    EXPECT_EQ(doubled->Value, TQxValue(21));  // the handler changed a copy

    // Replaced by other values of the same kind, so the results below can only come from the
    // store. Doubled still holds 21 here and picks up the 42 that its handler wrote.
    secret->Value = AnsiString();
    values->FindValue("Count")->Value = 0;
    values->FindValue("Seen")->Value = false;
    placement->RestoreFormPlacement();
    EXPECT_EQ(values->FindValue("Count")->Value, TQxValue(5));
    EXPECT_EQ(values->FindValue("Seen")->Value, TQxValue(true));
    EXPECT_EQ(values->FindValue("Scale")->Value, TQxValue(1.5));
    EXPECT_EQ(values->FindValue("When")->Value, TQxValue(TQxDateTimeValue{EncodeDate(2024, 3, 1)}));
    EXPECT_EQ(secret->Value, TQxValue(AnsiString("pw")));
    EXPECT_EQ(doubled->Value, TQxValue(42));
}

// The kind decides, not the look of the text: a Double of 3 and the string "5" are no integers,
// nor is a bool. The date's text is not compared, hence the null pointer.
TEST(StoredValueKinds, IntegerVariantsAreTheSixIntegerKinds)
{
    const struct {
        TQxValue value;
        bool integer;
        const char* text;
    } cases[] = {
        {SmallInt(-2), true, "-2"},        {Integer(7), true, "7"},
        {ShortInt(-1), true, "-1"},        {Byte(200), true, "200"},
        {Word(60000), true, "60000"},      {LongWord(4000000000u), true, "4000000000"},
        {TQxValue(), false, ""},           {Double(3), false, "3"},
        {true, false, "True"},             {AnsiString("5"), false, "5"},
        {TQxDateTimeValue{1}, false, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsIntegerVariant(c.value), c.integer) << c.value.index();
        if (c.text) EXPECT_EQ(QxValueText(c.value), c.text);
    }
}

// Uses limits of the integer kinds, where a wrong width or sign would show. The long word
// 4000000000 is written as 4000000000 - 4294967296 = -294967296 and still comes back as a
// LongWord.
TEST_F(FormPlacementTest, IntegerValuesOfEveryKindTravelAsIntegersAndKeepTheirKind)
{
    MakeForm();
    TQxStoredValues* values = placement->StoredValues();
    const std::pair<const char*, TQxValue> kinds[] = {
        {"Small", SmallInt(-32768)}, {"Whole", Integer(INT32_MIN)}, {"Short", ShortInt(-128)},
        {"Octet", Byte(255)},        {"Pair", Word(65535)},         {"Long", LongWord(4000000000u)},
    };
    for (const auto& [name, value] : kinds) {
        TQxStoredValue* item = values->Add();
        item->SetName(name);
        item->Value = value;
    }
    placement->RestoreFormPlacement();  // nothing stored: each keeps its own value and kind
    for (const auto& [name, value] : kinds) EXPECT_EQ(values->FindValue(name)->Value, value) << name;
    placement->SaveFormPlacement();
    const std::pair<const char*, const char*> written[] = {{"Small", "-32768"}, {"Whole", "-2147483648"},
                                                           {"Short", "-128"},   {"Octet", "255"},
                                                           {"Pair", "65535"},   {"Long", "-294967296"}};
    for (const auto& [name, text] : written) EXPECT_EQ(Key(name), text) << name;  // a long word by its 32 bits

    // A zero of the same kind takes the place of each value: the number must come from the store,
    // while the kind is still there to guide the conversion.
    for (const auto& [name, value] : kinds)
        values->FindValue(name)->Value = QxIntegerValueLike(0, value);
    placement->RestoreFormPlacement();
    for (const auto& [name, value] : kinds) EXPECT_EQ(values->FindValue(name)->Value, value) << name;

    // A number outside the value's kind comes back as an Integer, not cut to the kind.
    Stored("[Probe]\nOctet=300\nPair=-1\nShort=127\n");
    // A Byte ends at 255 and a Word starts at 0, so 300 and -1 do not fit; 127 is the largest
    // ShortInt and keeps its kind.
    placement->RestoreFormPlacement();
    EXPECT_EQ(values->FindValue("Octet")->Value, TQxValue(Integer(300)));
    EXPECT_EQ(values->FindValue("Pair")->Value, TQxValue(Integer(-1)));
    EXPECT_EQ(values->FindValue("Short")->Value, TQxValue(ShortInt(127)));
}

// Of the five lines two survive: the ones without a dot, without a component name or with an
// unknown component are dropped, and blanks around the parts are trimmed.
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
    // The component kept as the entry's object supplies the name now, so entries follow a renamed
    // component; the property part stays as it was typed.
    ResolveStoredProps(&owner, &list, false);
    EXPECT_EQ(list.Text(), "lblRenamed.caption\nlblRenamed.Tag\n");
}

}  // namespace
