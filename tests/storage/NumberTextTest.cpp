/*
 * Checks that numbers in edit controls are stored independently of the user's decimal separator
 * while plain text is stored as typed. The fixture builds a form with three named controls and
 * lists their Text properties; Store writes them to an ini storage and Restore reads them back.
 * The tests change the global format settings between the two steps, and the fixture puts the
 * settings back at the end.
 */
#include "controls/styled/StyEdit.h"
#include "controls/styled/StySpin.h"
#include "storage/QxPropertyStorage.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

namespace {

// A form with a float edit, a float spin edit and a plain text edit, all listed for storing.
class NumberTextTest : public UiTest {
protected:
    NumberTextTest()
    {
        storage->SetLocation(flCustom);
        storage->SetFileName(temp.Path("n.ini"));
        form->SetName("Form1");
        edit->SetName("editToolChangeWaitPos");
        edit->SetEditType(etFloat);
        edit->SetPrecision(1);
        spin->SetName("spinHeight");
        spin->SetSpinType(sptFloat);
        spin->SetPrecision(2);
        spin->SetMaxValue(1000);
        plain->SetName("editNote");
        plain->SetEditType(etString);
        // Each entry is a control's name and its property; in the storage it becomes a key such as
        // Form1\spinHeight_Text. The names must be set before the list is resolved against the
        // form.
        props.Add("editToolChangeWaitPos.Text");
        props.Add("spinHeight.Text");
        props.Add("editNote.Text");
        ResolveStoredProps(form.get(), &props, true);
    }
    ~NumberTextTest() override { FormatSettings() = saved; }
    void Store() { TQxPropertyStorage(storage.get(), "Form1").StoreProperties(&props, form.get()); }
    void Restore() { TQxPropertyStorage(storage.get(), "Form1").RestoreProperties(&props, form.get()); }

    // Declared first, so it copies the settings before anything else in the fixture runs.
    TFormatSettings saved = FormatSettings();
    // Members are destroyed in reverse order, so the storage goes before the folder its file lies
    // in.
    TTempFolder temp;
    std::unique_ptr<TSpyIniStorage> storage = std::make_unique<TSpyIniStorage>(nullptr);
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TStyEdit* edit = new TStyEdit(form.get());
    TStySpinEdit* spin = new TStySpinEdit(form.get());
    TStyEdit* plain = new TStyEdit(form.get());
    TStringList props;
};

TEST_F(NumberTextTest, DecimalNumbersAreStoredWithAPointAndReadInEitherForm)
{
    FormatSettings() = DecimalComma();
    edit->SetText("2,5");
    spin->SetFloatValue(12.75);
    plain->SetText("2,5");
    Store();
    EXPECT_EQ(storage->ReadString("Form1\\editToolChangeWaitPos_Text"), "2.5");
    EXPECT_EQ(storage->ReadString("Form1\\spinHeight_Text"), "12.75");
    EXPECT_EQ(storage->ReadString("Form1\\editNote_Text"), "2,5");  // not a number field

    // The stored 2.5 does not depend on the separator in force when it was written, so it reads
    // back correctly after the change.
    FormatSettings() = TFormatSettings::Invariant();  // the user's locale changed
    Restore();
    EXPECT_EQ(edit->Text(), "2.5");
    EXPECT_DOUBLE_EQ(spin->FloatValue(), 12.75);

    struct Case {
        const char* stored;
        bool comma;
        const char* shown;
    };
    // The edit has a precision of 1, so a stored 7 is shown as 7,0.
    const Case cases[] = {
        {"2,5", false, "2.5"},  // written by an older version in the user's separator
        {"2,5", true, "2,5"},
        {"2.5", true, "2,5"},
        {"7", true, "7,0"},
    };
    for (const Case& c : cases) {
        FormatSettings() = c.comma ? DecimalComma() : TFormatSettings::Invariant();
        // Writes the raw text past Store, which would have turned the comma into a point.
        storage->WriteString("Form1\\editToolChangeWaitPos_Text", c.stored);
        Restore();
        EXPECT_EQ(edit->Text(), c.shown) << c.stored << (c.comma ? " comma" : " point");
    }
}

}  // namespace
