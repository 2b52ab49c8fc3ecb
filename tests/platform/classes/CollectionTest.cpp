/*
 * Checks how a collection owned by a component orders, numbers, moves, copies and names its items,
 * and when it reports changes. The fixture gives each test a new owner with an empty collection.
 * Tests compare the joined captions to see the order and a log of Update calls to see the
 * notifications, clearing that log after set-up. The name path test also needs the owner's
 * property to be published at namespace scope.
 */
#include "platform/classes/ClassesConsts.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TColItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    AnsiString DisplayName() const override { return caption; }
    void SetDisplayName(const AnsiString& Value) override
    {
        // Stored before the base call, because that call leads to Update, which logs the caption:
        // renaming "b" to "B" must log "B".
        caption = Value;
        TCollectionItem::SetDisplayName(Value);
    }
    void Assign(TPersistent* Source) override
    {
        if (auto* item = dynamic_cast<TColItem*>(Source)) {
            caption = item->caption;
            return;
        }
        TCollectionItem::Assign(Source);
    }

    AnsiString caption;
};

// Records each Update: the item's caption, or "*" for all.
class TColItems : public TOwnedCollection {
public:
    // The class reference decides what Add and Insert create; the static casts to TColItem in this
    // class rely on it.
    explicit TColItems(TPersistent* owner) : TOwnedCollection(owner, ClassOf<TColItem>()) {}
    TColItem* Item(Integer index) const { return static_cast<TColItem*>(Items(index)); }
    TColItem* AddItem(const AnsiString& caption)
    {
        auto* item = static_cast<TColItem*>(Add());
        item->caption = caption;
        return item;
    }
    AnsiString Captions() const
    {
        AnsiString text;
        for (Integer i = 0; i < Count(); ++i) text += (i ? "," : "") + Item(i)->caption;
        return text;
    }

    std::vector<AnsiString> updates;

protected:
    void Update(TCollectionItem* Item) override
    {
        updates.push_back(Item ? static_cast<TColItem*>(Item)->caption : AnsiString("*"));
    }
};

class TColOwner : public TComponent {
public:
    explicit TColOwner(TComponent* AOwner) : TComponent(AOwner) {}
    TColItems* GetItems() const { return items.get(); }

    // Bases are built before members, so the owner passed here is already a complete TComponent.
    std::unique_ptr<TColItems> items = std::make_unique<TColItems>(this);
};

const auto publishOwner = TPublished<TColOwner>().Property("Items", &TColOwner::GetItems);

class CollectionTest : public ::testing::Test {
protected:
    TColOwner owner{nullptr};
    // Must stay below owner: members are initialised in declaration order, and this one
    // dereferences owner.items.
    TColItems& items = *owner.items;
};

TEST_F(CollectionTest, AddInsertDeleteKeepIDs)
{
    for (const char* caption : {"a", "b", "c"}) items.AddItem(caption);
    // The items a, b and c hold IDs 0, 1 and 2. Deleting b retires ID 1, so the next item gets 3
    // although only two remain.
    items.Delete(1);
    auto* inserted = static_cast<TColItem*>(items.Insert(0));
    inserted->caption = "d";
    EXPECT_EQ(items.Captions(), "d,a,c");
    EXPECT_EQ(inserted->ID(), 3);  // IDs are never reused
    EXPECT_EQ(items.Item(2)->ID(), 2);
    EXPECT_EQ(items.FindItemID(2), items.Item(2));
    EXPECT_EQ(items.FindItemID(1), nullptr);
    EXPECT_EQ(inserted->Index(), 0);
    EXPECT_EQ(inserted->Collection(), &items);
    EXPECT_EQ(inserted->ClassType(), ClassOf<TColItem>());

    delete items.Items(1);  // an item freed directly leaves its collection
    EXPECT_EQ(items.Captions(), "d,c");
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(CollectionTest, IndexErrors)
{
    items.AddItem("a");
    // Catches only EListError, so the refusal of an item class that isn't a collection item must
    // arrive as that type too.
    const auto message = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const EListError& e) {
            return e.Message();
        }
        return AnsiString("no error");
    };
    EXPECT_EQ(message([&] { items.Items(1); }), "List index out of bounds (1)");
    EXPECT_EQ(message([&] { items.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(message([&] { items.Insert(2); }), "List index out of bounds (2)");
    EXPECT_EQ(message([&] { items.Item(0)->SetIndex(1); }), "List index out of bounds (1)");
    // A refused Insert must not leave its new item behind at the end.
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(message([] { TCollection wrong(ClassOf<TComponent>()); }), "Invalid property value");
}

TEST_F(CollectionTest, MovingItems)
{
    for (const char* caption : {"a", "b", "c", "d"}) items.AddItem(caption);
    items.Item(3)->SetIndex(1);
    EXPECT_EQ(items.Captions(), "a,d,b,c");
    // The target index is the final position, counted with the item already taken out: moving a
    // from 0 to 3 puts it last, not before c.
    items.Item(0)->SetIndex(3);
    EXPECT_EQ(items.Captions(), "d,b,c,a");

    TColItems others(nullptr);
    items.Item(0)->SetCollection(&others);
    EXPECT_EQ(items.Captions(), "b,c,a");
    EXPECT_EQ(others.Captions(), "d");
    // The item had ID 3 in its old collection; the new one numbers it afresh from 0.
    EXPECT_EQ(others.Item(0)->ID(), 0);
}

TEST_F(CollectionTest, UpdatesAreReportedOncePerBracket)
{
    items.AddItem("a");
    items.AddItem("b");
    items.updates.clear();
    items.Item(1)->SetDisplayName("B");
    items.Item(0)->SetIndex(1);
    // A changed caption reports the one item, while a move reports the whole collection.
    EXPECT_EQ(items.updates, (std::vector<AnsiString>{"B", "*"}));

    items.updates.clear();
    items.BeginUpdate();
    items.BeginUpdate();
    items.AddItem("c");
    items.Delete(0);
    items.Item(0)->SetDisplayName("x");
    items.EndUpdate();
    EXPECT_TRUE(items.updates.empty());
    items.EndUpdate();
    items.EndUpdate();  // one too many: harmless
    // The three changes inside the nested bracket log nothing of their own; the two entries come
    // from the last two EndUpdate calls.
    EXPECT_EQ(items.updates, (std::vector<AnsiString>{"*", "*"}));
    EXPECT_EQ(items.UpdateCount(), 0);
}

TEST_F(CollectionTest, AssignCopiesTheItems)
{
    items.AddItem("old");
    TColItems source(nullptr);
    source.AddItem("x");
    source.AddItem("y");
    items.updates.clear();
    items.Assign(&source);
    EXPECT_EQ(items.Captions(), "x,y");
    // Dropping "old" and adding two items counts as one change.
    EXPECT_EQ(items.updates, (std::vector<AnsiString>{"*"}));
    EXPECT_THROW(items.Assign(&owner), EConvertError);
}

TEST_F(CollectionTest, NamePathsThroughTheOwnersProperty)
{
    owner.SetName("Form1");
    items.AddItem("a");
    items.AddItem("b");
    EXPECT_EQ(items.GetOwner(), &owner);
    // The path joins the owner's name, the published property name and, for an item, its index.
    // Without an owner the class name stands in.
    EXPECT_EQ(items.GetNamePath(), "Form1.Items");
    EXPECT_EQ(items.Items(1)->GetNamePath(), "Form1.Items[1]");
    EXPECT_EQ(items.Items(1)->GetOwner(), &items);

    TColItems loose(nullptr);
    EXPECT_EQ(loose.GetNamePath(), "TColItems");
    EXPECT_EQ(loose.AddItem("z")->GetNamePath(), "TColItems[0]");
}

}  // namespace
