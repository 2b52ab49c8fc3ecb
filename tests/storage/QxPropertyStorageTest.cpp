/*
 * Checks the two parts that move published properties into an app storage: the sorted property
 * list of an object and the working object that reads and writes under a path. Names pass through
 * the storage's translation event, and a derived class can change the keys by overriding
 * GetItemName. The tests read the ini document back to see which key a value ended up under.
 */
#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/Label.h"
#include "storage/QxPropertyStorage.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Keys with a prefix of its own, to show that storing asks the working object for each key.
class TPrefixedStorage : public TQxPropertyStorage {
public:
    using TQxPropertyStorage::TQxPropertyStorage;
    // Prefix() carries the component part of the key, so the caption of lblCalX lands under
    // P_lblCalX_Caption.
    AnsiString GetItemName(const AnsiString& Name) const override { return "P_" + Prefix() + Name; }
};

class PropertyStorageTest : public UiTest {
protected:
    PropertyStorageTest()
    {
        storage->SetLocation(flCustom);
        storage->SetFileName(temp.Path("p.ini"));
        form->SetName("Form1");
        label->SetName("lblCalX");
        label->SetCaption("0.0100");
    }
    AnsiString Document() { return storage->GetDocumentText(); }

    TTempFolder temp;
    std::unique_ptr<TSpyIniStorage> storage = std::make_unique<TSpyIniStorage>(nullptr);
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    // Owned by the form and freed with it.
    TLabel* label = new TLabel(form.get());
};

TEST_F(PropertyStorageTest, ThePropertyListHoldsTheSortedPropertiesAndFindsANameInAnyCase)
{
    // The kind filter leaves out events, which is why OnClick is not found although the label has
    // it.
    TQxPropInfoList list(label, tkProperties);
    ASSERT_GT(list.Count(), 3);
    for (Integer i = 1; i < list.Count(); ++i) EXPECT_LT(CompareText(list.Items(i - 1)->Name, list.Items(i)->Name), 0);
    for (Integer i = 0; i < list.Count(); ++i) EXPECT_NE(list.Items(i)->PropType->Kind, tkMethod);
    ASSERT_NE(list.Find("caption"), nullptr);
    EXPECT_EQ(list.Find("caption")->Name, "Caption");
    EXPECT_EQ(list.Find("OnClick"), nullptr);
    EXPECT_EQ(list.Find("NoSuchProperty"), nullptr);
}

TEST_F(PropertyStorageTest, TheWorkingObjectsOperationsTranslateNamesAndAreVirtual)
{
    storage->OnTranslatePropertyName = TQxAppStoragePropTranslateEvent::Bind(
        [](TQxCustomAppStorage*, TPersistent* Instance, AnsiString& Name, bool Reading) {
            // Plain reads and writes come without an instance. Different endings for the two
            // directions show which one was asked for: a write goes to Key_w, a read looks for
            // Key_r.
            if (!Instance) Name += Reading ? "_r" : "_w";
        });
    TQxPropertyStorage working(storage.get(), "Form1");
    working.WriteString("Form1", "Key", "written");
    EXPECT_EQ(storage->ReadString("Form1\\Key_w"), "written");
    storage->WriteString("Form1\\Key_r", "read");
    EXPECT_EQ(working.ReadString("Form1", "Key", "none"), "read");
    EXPECT_EQ(working.ReadString("Form1", "Missing", "none"), "none");
    EXPECT_EQ(working.GetItemName("Caption"), "Caption");
    const std::unique_ptr<TQxPropertyStorage> copy = working.CreateInfo();
    EXPECT_EQ(copy->AppStorage(), storage.get());
    working.EraseSection("Form1");
    EXPECT_EQ(Document(), "");

    // Without a storage a write is dropped and a read returns the default given.
    TQxPropertyStorage detached(nullptr, "Form1");
    detached.WriteString("Form1", "Key", "x");
    EXPECT_EQ(detached.ReadString("Form1", "Key", "default"), "default");

    // The handler is removed first, so that only the overridden GetItemName shapes the key below.
    storage->OnTranslatePropertyName = {};
    TStringList props;
    props.Add("lblCalX.caption");
    ResolveStoredProps(form.get(), &props, true);
    TPrefixedStorage prefixed(storage.get(), "Form1");
    prefixed.StoreProperties(&props, form.get());
    EXPECT_EQ(storage->ReadString("Form1\\P_lblCalX_Caption"), "0.0100");
    EXPECT_EQ(prefixed.Owner(), nullptr) << "set only while storing";
    EXPECT_EQ(prefixed.AObject(), nullptr);
}

}  // namespace
