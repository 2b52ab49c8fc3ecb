/*
 * Checks a combo box that shows and edits one setting of a serial port. SetSerProperty picks the
 * setting, SetSerPort makes the port's value the selected item, and with auto-apply on a user's
 * choice reaches the port before OnChange fires.
 */
#include "serial/SerComboBox.h"

#include "serial/SerPort.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// Lets a test choose an item as the user does.
class TUserComboBox : public TSerComboBox {
public:
    using TSerComboBox::ChooseItem;
    using TSerComboBox::TSerComboBox;
};

class SerComboBoxTest : public UiTest {
protected:
    // The box has no owner, so the fixture deletes it. That happens after the test body, when a
    // port local to the body is already gone.
    ~SerComboBoxTest() override { delete box; }
    TUserComboBox* box = new TUserComboBox(nullptr);
};

TEST_F(SerComboBoxTest, SpeedBoxShowsThePortsSpeedAndAppliesTheUsersChoice)
{
    TSerPort port(nullptr);
    port.SetBaudRate(br115200);
    EXPECT_EQ(box->Style(), csDropDownList);
    box->SetSerProperty(cpBaudRate);
    EXPECT_EQ(box->ItemIndex(), 0) << "without a port the first item";
    box->SetSerPort(&port);
    EXPECT_EQ(box->ItemIndex(), 13);
    EXPECT_EQ(box->Text(), "115200");

    box->SetAutoApply(true);
    int changes = 0;
    box->OnChange = TNotifyEvent::Bind([&](TObject*) {
        ++changes;
        EXPECT_EQ(port.BaudRate(), br9600) << "the port has the choice before the change event";
    });
    box->ChooseItem(7);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->Chosen().BaudRate, br9600);
}

TEST_F(SerComboBoxTest, TextSelectsOnlyItemsAndForgetsADestroyedPort)
{
    box->SetSerProperty(cpParity);
    box->SetText("even");
    EXPECT_EQ(box->Text(), "Even");
    box->SetText("Sideways");
    EXPECT_EQ(box->Text(), "Even") << "a text that is no item changes nothing";

    auto* port = new TSerPort(nullptr);
    port->Parity()->SetBits(prOdd);
    box->SetSerPort(port);
    EXPECT_EQ(box->Text(), "Odd");
    // Deleted while bound: the box must drop its pointer and fall back to the first item.
    delete port;
    EXPECT_EQ(box->SerPort(), nullptr);
    EXPECT_EQ(box->ItemIndex(), 0);
}

}  // namespace
