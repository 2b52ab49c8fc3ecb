/*
 * Exercises a tree of data items, the named contexts beside it and the consumers that watch both,
 * through a small provider component that logs each notice it gets. Changes to the lists reach the
 * provider as a changing and a changed call, which it writes to its log and passes on to its
 * registered consumers. The fixture owns one such provider and builds a standard tree in it, so
 * tests compare the log, the consumer's state or the flattened view after each change. The last
 * tests read and write the same lists as form descriptions, measure an item and check reference
 * counting at destruction.
 */
#include "controls/extended/QxDataProvider.h"

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "tests/controls/extended/ExtendedTest.h"

#include <algorithm>
#include <functional>

namespace {

AnsiString Describe(TObject* Subject)
{
    // A changed notice after a deletion carries no subject, so null needs a text of its own:
    // deleting item A logs "-1 A" and then "+1 none".
    if (!Subject) return "none";
    if (auto* item = dynamic_cast<TQxBaseDataItem*>(Subject)) return item->GetID();
    if (auto* context = dynamic_cast<TQxDataContext*>(Subject)) return context->GetName();
    if (dynamic_cast<TQxBaseDataItems*>(Subject)) return "list";
    if (dynamic_cast<TQxBaseDataContexts*>(Subject)) return "contexts";
    return Subject->ClassName();
}

// A provider component that records its notices as "-reason subject" (changing) and "+reason subject".
class TTestProvider : public TComponent, public IQxDataProvider {
public:
    explicit TTestProvider(TComponent* AOwner) : TComponent(AOwner), Root(this, nullptr, this), Contexts_(this, nullptr)
    {
    }
    ~TTestProvider() override
    {
        // The loop runs over a copy because a consumer may unregister while it is being told,
        // which would erase from consumers_ during the iteration. This happens in the destructor
        // body, while Root and Contexts_ still exist.
        const std::vector<IQxDataConsumer*> consumers = consumers_;
        for (IQxDataConsumer* consumer : consumers) consumer->ProviderChanged(qxcrProviderDestroying, this);
    }
    // The provider is not reference counted: both calls return -1 and free nothing, so its
    // lifetime belongs to its owner or to the scope that holds it.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    IQxDataItems* RootItems() override { return &Root; }
    // Clearing WithContexts makes the provider answer null, which is how a test plays a provider
    // without contexts.
    IQxDataContexts* Contexts() override { return WithContexts ? &Contexts_ : nullptr; }
    void Changing(Integer Reason, TObject* Subject) override
    {
        // The notice is logged before it is passed on, so the subject is described as it stands
        // before a consumer can react. Reason 2 for item A gives "-2 A".
        Log.push_back(Format("-%d %s", {Reason, Describe(Subject)}));
        const std::vector<IQxDataConsumer*> consumers = consumers_;
        for (IQxDataConsumer* consumer : consumers) consumer->ProviderChanging(Reason, Subject);
    }
    void Changed(Integer Reason, TObject* Subject) override
    {
        Log.push_back(Format("+%d %s", {Reason, Describe(Subject)}));
        const std::vector<IQxDataConsumer*> consumers = consumers_;
        for (IQxDataConsumer* consumer : consumers) consumer->ProviderChanged(Reason, Subject);
    }
    // Duplicates are not filtered: a consumer registered twice is told twice, and one
    // UnregisterConsumer call removes both entries.
    void RegisterConsumer(IQxDataConsumer* Consumer) override { consumers_.push_back(Consumer); }
    void UnregisterConsumer(IQxDataConsumer* Consumer) override { std::erase(consumers_, Consumer); }
    TQxDataItemsList* GetRoot() { return &Root; }

    TQxDataItemsList Root;
    TQxDataContexts Contexts_;
    bool WithContexts = true;
    std::vector<AnsiString> Log;

private:
    std::vector<IQxDataConsumer*> consumers_;
};

// Runs during static initialization. The description tests depend on it, as they name
// TTestProvider and its RootItems property in text.
const auto ProviderPublished = TPublished<TTestProvider>().Property("RootItems", &TTestProvider::GetRoot);

// An item that refuses deletion, used to make both Remove and Clear fail on a list that holds it.
class TUndeletableItem : public TQxBaseDataItem {
public:
    using TQxBaseDataItem::TQxBaseDataItem;
    bool CanDelete() override { return false; }
};

class DataProvider : public ExtendedTest {
protected:
    // The provider has no owner and is destroyed with the fixture. Its name matters because item
    // name paths begin with it, as in "Provider1: Item[...]".
    DataProvider() : Provider(nullptr) { Provider.SetName("Provider1"); }

    // An item with that ID added to List.
    TQxBaseDataItem* Add(TQxDataItemsList* List, const AnsiString& ID)
    {
        // The item first gets a generated ID and is renamed afterwards, so a consumer already
        // attached sees it appear under the generated one.
        TQxBaseDataItem* item = List->Add();
        item->SetID(ID);
        return item;
    }
    // Root items A (children A1, A2 (child A2x)) and B.
    void BuildTree()
    {
        // NeedSubItems supplies the child list where one is needed. B never asks for one and stays
        // without children. Items are appended, so a second call without clearing Root first would
        // add a second A and B.
        TQxBaseDataItem* a = Add(&Provider.Root, "A");
        Add(a->NeedSubItems(), "A1");
        Add(Add(a->NeedSubItems(), "A2")->NeedSubItems(), "A2x");
        Add(&Provider.Root, "B");
    }
    // Empties the log as it returns it, so each comparison covers just the notices since the
    // previous call.
    std::vector<AnsiString> TakeLog() { return std::exchange(Provider.Log, {}); }

    TTestProvider Provider;
};

using Strings = std::vector<AnsiString>;

}  // namespace

TEST_F(DataProvider, IdentitiesAndItemIDs)
{
    EXPECT_EQ(GUIDToString(IQxDataProvider::IID), "{62A7A17D-1E21-427E-861D-C92FBB9B09A6}");
    EXPECT_EQ(GUIDToString(IQxDataContexts::IID), "{BA5DC787-29C6-40FA-9542-F0A1E92A2B30}");
    // The ID is the GUID's 16 bytes in memory order, as hex without punctuation. The first three
    // groups come out byte-reversed, 62A7A17D as 7DA1A762, 1E21 as 211E and 427E as 7E42, while
    // the last eight bytes keep their order.
    EXPECT_EQ(QxItemID(StringToGUID("{62A7A17D-1E21-427E-861D-C92FBB9B09A6}")), "7DA1A762211E7E42861DC92FBB9B09A6");
    const AnsiString first = Provider.Root.Add()->GetID();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), AnsiString::npos);
    EXPECT_NE(Provider.Root.Add()->GetID(), first);
    EXPECT_EQ(Provider.Root.At(0)->GetNamePath(), "Provider1: Item[" + first + "]");
    // A list made without a provider has no name to put first, so the path of its item starts with
    // "Unknown".
    TQxDataItemsList loose(nullptr, nullptr, nullptr);
    TQxBaseDataItem* item = Add(&loose, "X");
    EXPECT_EQ(item->GetNamePath(), "Unknown: Item[X]");
}

TEST_F(DataProvider, QueriesAskTheObjectThenEachImplementer)
{
    TQxBaseDataItem* item = Provider.Root.Add();
    // The item does not offer the text interface itself; the same query succeeds once an
    // implementer that has it is added below.
    EXPECT_EQ(item->Query<IQxDataItemText>(), nullptr);
    auto* text = item->AddImplementer<TQxDataItemBlockableTextImpl>();
    EXPECT_EQ(item->Query<IQxDataItem>(), static_cast<IQxDataItem*>(item));
    EXPECT_EQ(item->Query<IQxDataItemText>(), static_cast<IQxDataItemText*>(text));
    EXPECT_EQ(item->Query<IQxDataConsumer>(), nullptr);
    try {
        // A second implementer of the same class is refused by an exception, and the count checked
        // afterwards shows that the first one is still the only one.
        item->AddImplementer<TQxDataItemBlockableTextImpl>();
        ADD_FAILURE();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Implementation of that class already exists");
    }
    EXPECT_EQ(item->Implementers().size(), 1u);
    // Implementers count on their controller; the last reference frees both.
    auto* list = new TQxDataItemsList(nullptr, nullptr, nullptr);
    // This reference brings the list's count to 1. A reference to the renderer raises the list's
    // own count to 2, and leaving the inner block takes it back to 1.
    TInterfaceRef<IQxDataItems> ref(list);
    auto* renderer = list->AddImplementer<TQxCustomDataItemsTextRenderer>();
    {
        TInterfaceRef<IInterface> inner(static_cast<TAggregatedPersistent*>(renderer));
        EXPECT_EQ(list->RefCount(), 2);
    }
    EXPECT_EQ(list->RefCount(), 1);
    // While counting is suspended, _AddRef returns -1. Counting must resume before ref goes out of
    // scope, so that its release is counted and frees the list.
    list->SuspendRefCount();
    EXPECT_EQ(list->_AddRef(), -1);
    list->ResumeRefCount();
}

// Form descriptions pick item and extension classes by their ClassName text, so a class missing
// from the registry could not be read back.
TEST_F(DataProvider, TheFifteenClassesAreRegisteredByName)
{
    for (const char* name :
         {"TQxDataItemsList", "TQxCustomDataItemsImages", "TQxCustomDataItemsTextRenderer",
          "TQxBaseDataItemsListManagement", "TQxBaseDataItem", "TQxDataItemTextImpl", "TQxDataItemImageImpl",
          "TQxDataItemContextTextImpl", "TQxDataItemBlockableTextImpl", "TQxDataConsumer", "TQxDataConsumerItemSelect",
          "TQxDataContexts", "TQxDataContext", "TQxManagedDataContext", "TQxFixedDataContext"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(GetClass(name), nullptr);
        EXPECT_EQ(GetClass(name)->ClassName(), name);
    }
}

TEST_F(DataProvider, FindingItemsByPathAndID)
{
    BuildTree();
    Add(&Provider.Root, "b");  // a duplicate ID: the last one wins
    // Root item 0 is A and its child 1 is A2, so this is the list that holds A2x. Paths that start
    // from it show how the search climbs.
    auto* a2 = static_cast<TQxBaseDataItems*>(Provider.Root.At(0)->SubItems()->Item(1)->SubItems());
    struct Case {
        TQxBaseDataItems* From;
        const char* Path;
        const char* Found;  // ID, or null for no item
    };
    // Names match without regard to case and both slashes separate them. A leading slash starts at
    // the root and ".." goes up one list: from A2's list, "../A1" reaches A1 and "../../B" reaches
    // the root, where the later "b" wins. Climbing above the root, a missing step in the middle or
    // a path that ends in ".." finds nothing.
    const Case cases[] = {
        {&Provider.Root, "A", "A"},
        {&Provider.Root, "a/a2\\A2X", "A2x"},
        {a2, "/A", "A"},
        {a2, "../A1", "A1"},
        {a2, "../../B", "b"},
        {&Provider.Root, "../B", nullptr},
        {&Provider.Root, "A/X/A2x", nullptr},
        {&Provider.Root, "B/A1", nullptr},
        {&Provider.Root, "A/..", nullptr},
        {&Provider.Root, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        IQxDataItem* found = c.From->FindByPath(c.Path);
        if (!c.Found) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetID(), c.Found);
        }
    }
    // The root holds A, B and b at 0, 1 and 2, so the result must be the very object at index 2.
    EXPECT_EQ(Provider.Root.FindByPath("B"), Provider.Root.Item(2));
    // The second argument asks for a search below the list's own items. A2x lies two levels down,
    // so it is found with true and missed with false, and case is ignored here too.
    EXPECT_EQ(Provider.Root.FindByID("a2x", false), nullptr);
    ASSERT_NE(Provider.Root.FindByID("a2x", true), nullptr);
    EXPECT_EQ(Provider.Root.FindByID("a2x", true)->GetID(), "A2x");
    EXPECT_TRUE(Provider.Root.At(0)->IsParentOf(Provider.Root.FindByID("A2x", true)));
    EXPECT_FALSE(Provider.Root.At(1)->IsParentOf(Provider.Root.FindByID("A2x", true)));
}

TEST_F(DataProvider, ErrorsCarryTheirTexts)
{
    BuildTree();
    TQxDataContexts* contexts = &Provider.Contexts_;
    contexts->Add("Main");
    contexts->Add("Fixed", ClassOf<TQxFixedDataContext>());
    TTestProvider other(nullptr);
    TQxDataContext* foreign = other.Contexts_.Add("Main");
    TQxDataConsumer consumer;
    auto* select = consumer.AddImplementer<TQxDataConsumerItemSelect>();
    // This item becomes the third in the root, after A and B, and makes both deletion cases fail.
    TQxBaseDataItem* undeletable = Provider.Root.Add(ClassOf<TUndeletableItem>());
    auto* management = Provider.Root.AddImplementer<TQxBaseDataItemsListManagement>();
    TQxBaseDataItem* foreignItem = other.Root.Add();
    struct Case {
        const char* Message;
        std::function<void()> Action;
    };
    // The order of the cases matters because they share one consumer. The first two need it to
    // have no provider, the third attaches the provider for those that follow, and the last
    // switches the contexts off, which would spoil the earlier ones.
    const Case cases[] = {
        {"You must specify a provider before setting the context", [&] { consumer.SetContext("Main"); }},
        {"You must specify a provider before setting the item", [&] { select->SetItem(Provider.Root.At(0)); }},
        {"Provider has no context named \"x\"",
         [&] {
             consumer.SetProvider(&Provider);
             consumer.SetContext("x");
         }},
        {"The specified context is not part of the same provider", [&] { consumer.SetContextObject(foreign); }},
        {"Item not found in the selected context", [&] { select->SetItem(foreignItem); }},
        {"A context with that name already exists", [&] { contexts->Add("main"); }},
        {"A context with that name already exists", [&] { contexts->At(1)->SetName("MAIN"); }},
        {"Cannot create a context without a context list owner",
         [&] { delete ClassOf<TQxManagedDataContext>()->CreateInstance(nullptr); }},
        {"Item cannot be deleted", [&] { management->Remove(undeletable); }},
        {"Item cannot be deleted", [&] { management->Clear(); }},
        {"Implementation of that class already exists",
         [&] { Provider.Root.AddImplementer<TQxBaseDataItemsListManagement>(); }},
        {"List index out of bounds (9)", [&] { Provider.Root.At(9); }},
        {"Provider does not support contexts",
         [&] {
             Provider.WithContexts = false;
             consumer.SetContext("Main");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            c.Action();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // A, B and the undeletable item are all still there, so the refused Clear removed nothing, not
    // even the items that could have been deleted.
    EXPECT_EQ(Provider.Root.Count(), 3);
    // The refused rename to "MAIN" must leave the old name in place.
    EXPECT_EQ(contexts->At(1)->GetName(), "Fixed");
}

TEST_F(DataProvider, ChangesReachTheProviderAsNoticePairs)
{
    TQxBaseDataItem* item = Provider.Root.Add();
    // Before an insertion the new item cannot be named yet, so the changing notice carries the
    // list and the changed notice the item.
    EXPECT_EQ(TakeLog(), (Strings{"-0 list", "+0 " + item->GetID()}));
    item->SetID("A");
    auto* text = item->AddImplementer<TQxDataItemBlockableTextImpl>();
    text->SetPlainText("t");
    text->SetPlainText("t");
    text->SetReadOnly(true);
    item->AddImplementer<TQxDataItemImageImpl>()->SetValue(1, 3);
    // The calls since the last TakeLog give three pairs, not one for each call, and none of them
    // names the item by its generated ID.
    EXPECT_EQ(TakeLog(), (Strings{"-2 A", "+2 A", "-2 A", "+2 A", "-2 A", "+2 A"}));
    Provider.Root.Delete(0);
    EXPECT_EQ(TakeLog(), (Strings{"-1 A", "+1 none"}));
    Add(&Provider.Root, "B");
    TakeLog();
    Provider.Root.Clear();
    // Clearing is announced as one pair for the whole list, with no separate deletion notices for
    // its items.
    EXPECT_EQ(TakeLog(), (Strings{"-3 list", "+3 list"}));
    TQxDataContext* context = Provider.Contexts_.Add("Main");
    context->Contexts()->Add("Sub");
    Provider.Contexts_.Delete(0);
    // Deleting Main takes Sub with it but is announced once, for Main. As with items, the subject
    // is gone by the time of the second notice.
    EXPECT_EQ(TakeLog(), (Strings{"-5 contexts", "+5 Main", "-5 contexts", "+5 Sub", "-6 Main", "+6 none"}));
    Provider.Contexts_.Add("Fixed", ClassOf<TQxFixedDataContext>());
    // A fixed context cannot be deleted from its list, and it reports that it is not stored.
    EXPECT_THROW(Provider.Contexts_.Delete(0), EQxDataContexts);
    EXPECT_FALSE(Provider.Contexts_.At(0)->IsStored());
}

TEST_F(DataProvider, ConsumerFollowsProviderContextAndDeletions)
{
    BuildTree();
    TQxDataContext* main = Provider.Contexts_.Add("Main");
    TQxDataContext* sub = main->Contexts()->Add("Sub");
    sub->Contexts()->Add("Leaf");
    std::vector<Integer> reports;
    auto consumer = std::make_unique<TQxDataConsumer>();
    consumer->OnChange =
        TQxConsumerChangeEvent::Bind([&](TQxDataConsumer*, Integer Reason) { reports.push_back(Reason); });
    auto* select = consumer->AddImplementer<TQxDataConsumerItemSelect>();
    consumer->SetProvider(&Provider);
    // Setting the provider also selects its first context. That shows up as a single qxccProvider
    // report, without a qxccContext one.
    EXPECT_EQ(consumer->GetContextObject(), static_cast<IQxDataContext*>(main));
    // A context is chosen by its path from the top, but Context() gives back just the last name.
    consumer->SetContext("Main/Sub/Leaf");
    EXPECT_EQ(consumer->Context(), "Leaf");
    EXPECT_EQ(reports, (std::vector<Integer>{qxccProvider, qxccContext}));

    // Text per context: the nearest context up the chain that has one.
    TQxBaseDataItem* a = Provider.Root.At(0);
    auto* text = a->AddImplementer<TQxDataItemContextTextImpl>();
    text->SetPlainText("plain");
    EXPECT_EQ(TQxDP_ProviderTextOnlyRender::ItemText(a, consumer.get()), "plain");
    // The consumer stands in Leaf. Neither Leaf nor Sub has a text yet, so the lookup climbs to
    // Main and finds "main".
    text->SetContextText(main, "main");
    EXPECT_EQ(text->GetText(consumer.get()), "main");
    // Stores the text for the consumer's own context, Leaf, which now comes before Main's. Without
    // a consumer there is no context to start from and the plain text is returned.
    text->SetText(consumer.get(), "leaf");
    EXPECT_EQ(text->GetText(consumer.get()), "leaf");
    EXPECT_EQ(text->GetText(nullptr), "plain");
    EXPECT_EQ(TQxDP_ProviderTextOnlyRender::ItemText(Provider.Root.At(1), consumer.get()),
              "(item does not support the IQxDataItemText interface)");

    // Deleting the selected item, or an ancestor, or clearing its list clears the selection.
    const auto deletions = {
        std::function<void()>([&] { static_cast<TQxDataItemsList*>(a->SubItems())->Delete(1); }),
        std::function<void()>([&] { Provider.Root.Delete(0); }),
        std::function<void()>([&] { Provider.Root.Clear(); }),
    };
    Provider.Root.Clear();
    for (const auto& deletion : deletions) {
        BuildTree();
        a = Provider.Root.At(0);
        // The selected item A2x lies two levels down. The three deletions remove its parent A2,
        // its root item A and the whole root list in turn.
        select->SetItem(static_cast<TQxBaseDataItem*>(Provider.Root.FindByPath("A/A2/A2x")));
        // Drops reports caused by the selection itself, so that qxccOther found below must come
        // from the deletion.
        reports.clear();
        deletion();
        EXPECT_EQ(select->Item(), nullptr);
        EXPECT_NE(std::find(reports.begin(), reports.end(), qxccOther), reports.end());
        Provider.Root.Clear();
    }
    // An unrelated deletion keeps it; deleting its context drops the context.
    BuildTree();
    select->SetItem(Provider.Root.At(1));
    Provider.Root.Delete(0);
    // With A gone, B moves from index 1 to 0 and must still be the selected item.
    EXPECT_EQ(select->Item(), Provider.Root.At(0));
    // Index 0 is Sub, the parent of the consumer's context Leaf, so losing an ancestor context is
    // enough to leave the consumer without one.
    main->Contexts()->Delete(0);
    EXPECT_EQ(consumer->GetContextObject(), nullptr);
    // The provider going away: the consumer drops it.
    auto provider = std::make_unique<TTestProvider>(nullptr);
    consumer->SetProvider(provider.get());
    // Destroying the provider sends qxcrProviderDestroying from its destructor, and the consumer
    // must let go of its pointer in response.
    provider.reset();
    EXPECT_EQ(consumer->Provider(), nullptr);
}

TEST_F(DataProvider, ViewListFlattensTheTree)
{
    BuildTree();
    TQxDataConsumer consumer;
    auto* view = consumer.AddImplementer<TQxDataConsumerViewList>();
    EXPECT_EQ(view->LevelIndent(), 16);
    // Set before the provider, because the rows are built when the provider arrives. With 1, the
    // root items open and A2 on the next level stays closed.
    view->AutoExpandLevel = 1;
    consumer.SetProvider(&Provider);
    // Entries as "ID flags parent".
    const auto entries = [&] {
        // The last hex digit of the flags is the depth, 2 for A2x. The first is E for an open item
        // with children, C for a closed one and 0 for an item without children. A parent index of
        // -1 marks a root item.
        Strings result;
        for (Integer i = 0; i < view->Count(); ++i)
            result.push_back(view->Entry(i).ID + " " + IntToHex(Int64{view->Entry(i).Flags}, 8) + " " +
                             IntToStr(view->ParentIndex(i)));
        return result;
    };
    EXPECT_EQ(entries(), (Strings{"A E0000000 -1", "A1 00000001 0", "A2 C0000001 0", "B 00000000 -1"}));
    // Row 2 is A2. Opening it changes its first digit from C to E and puts A2x in at row 3, which
    // moves B down.
    view->Expand(2);
    EXPECT_EQ(entries(),
              (Strings{"A E0000000 -1", "A1 00000001 0", "A2 E0000001 0", "A2x 00000002 2", "B 00000000 -1"}));
    EXPECT_EQ(view->ItemAt(3)->GetID(), "A2x");
    // Items appear with the IDs they are made with.
    const AnsiString a3 = static_cast<TQxDataItemsList*>(Provider.Root.At(0)->SubItems())->Add()->GetID();
    const AnsiString c = Provider.Root.Add()->GetID();
    EXPECT_EQ(entries(), (Strings{"A E0000000 -1", "A1 00000001 0", "A2 E0000001 0", "A2x 00000002 2",
                                  a3 + " 00000001 0", "B 00000000 -1", c + " 00000000 -1"}));
    // Child 1 of A is A2, and its row disappears together with that of its child A2x.
    static_cast<TQxDataItemsList*>(Provider.Root.At(0)->SubItems())->Delete(1);
    EXPECT_EQ(entries(),
              (Strings{"A E0000000 -1", "A1 00000001 0", a3 + " 00000001 0", "B 00000000 -1", c + " 00000000 -1"}));
    view->Collapse(0);
    EXPECT_EQ(entries(), (Strings{"A C0000000 -1", "B 00000000 -1", c + " 00000000 -1"}));
    // The row keeps the ID it was built with. After B is renamed to Z, looking up the item for row
    // 1 fails until the view is rebuilt.
    Provider.Root.At(1)->SetID("Z");
    EXPECT_THROW(view->ItemAt(1), EQxDataConsumer);
    // Three rows are left, so index 3 is the first one out of range.
    EXPECT_THROW(view->Entry(3), EListError);
    // The rebuild applies AutoExpandLevel again and so reopens A, which was closed by hand: A, A1,
    // the added child, Z and the added root item make five.
    view->Rebuild();
    EXPECT_EQ(view->Count(), 5);
}

TEST_F(DataProvider, DescriptionsFillItemListsWithExtensions)
{
    TForm* form = NewForm();
    ReadFormDescription(
        form,
        "object F: TForm\n"
        "  object P: TTestProvider\n"
        "    RootItems.Items = <\n"
        "      item ClassName = 'TQxBaseDataItem' ID = 'A'\n"
        "        Extensions = < item ClassName = 'TQxDataItemBlockableTextImpl' Text = 'Alpha' ReadOnly = True end\n"
        "                       item ClassName = 'TQxDataItemImageImpl' ImageIndex = 4 end >\n"
        "        SubItems = < item ClassName = 'TQxBaseDataItem' ID = 'A1' end >\n"
        "      end\n"
        "      item ClassName = 'TQxBaseDataItem' end>\n"
        "  end\n"
        "end\n",
        "dp.txt");
    auto* provider = static_cast<TTestProvider*>(form->FindComponent("P"));
    // Stops the test on a wrong count, since items 0 and 1 are used below.
    ASSERT_EQ(provider->Root.Count(), 2);
    TQxBaseDataItem* a = provider->Root.At(0);
    EXPECT_EQ(a->Query<IQxDataItemText>()->GetText(nullptr), "Alpha");
    EXPECT_FALSE(a->Query<IQxDataItemText>()->CanEdit());
    EXPECT_EQ(static_cast<TQxDataItemImageImpl*>(a->FindImplementer(ClassOf<TQxDataItemImageImpl>()))->ImageIndex(), 4);
    EXPECT_NE(provider->Root.FindByPath("A/A1"), nullptr);
    // The second item is described without an ID and gets a generated one of 32 characters.
    EXPECT_EQ(provider->Root.At(1)->GetID().size(), 32u);

    // Pairs of a property line and a part of the expected message. TQxDataConsumer is a registered
    // class but not an item, Nope is not registered at all, and both give the same message.
    const char* errors[][2] = {
        {"RootItems.Items = 'x'", "Expected collection"},
        {"RootItems.Items = < item ID = 'A' end >", "Missing ClassName property"},
        {"RootItems.Items = < item ClassName = 'TQxDataConsumer' end >", "Invalid class type"},
        {"RootItems.Items = < item ClassName = 'TQxBaseDataItem' Extensions = < item ClassName = 'Nope' end > end >",
         "Invalid class type"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e[0]);
        // A new form for each round keeps whatever a failed read left behind out of the next one.
        TForm* other = NewForm();
        try {
            ReadFormDescription(
                other, AnsiString("object G: TForm\n object Q: TTestProvider\n  ") + e[0] + "\n end\nend\n", "bad.txt");
            ADD_FAILURE();
        } catch (const Exception& ex) {
            // Searches for the text inside the message instead of comparing the whole, so anything
            // the reader adds around it does not matter.
            EXPECT_NE(ex.Message().find(e[1]), AnsiString::npos) << ex.Message();
        }
    }
}

TEST_F(DataProvider, ItemListsAreWrittenAsTheyAreRead)
{
    const AnsiString description = "object F: TForm\n"
                                    "  object P: TTestProvider\n"
                                    "    RootItems.Items = <\n"
                                    "      item ClassName = 'TQxBaseDataItem' ID = 'A'\n"
                                    "        Extensions = < item ClassName = 'TQxDataItemBlockableTextImpl' Text = 'Alpha'"
                                    " ReadOnly = True end\n"
                                    "                       item ClassName = 'TQxDataItemImageImpl' ImageIndex = 4 end >\n"
                                    "        SubItems = < item ClassName = 'TQxBaseDataItem' ID = 'A1' end >\n"
                                    "      end\n"
                                    "      item ClassName = 'TQxBaseDataItem' ID = 'B' end>\n"
                                    "  end\n"
                                    "end\n";
    TForm* form = NewForm();
    ReadFormDescription(form, description, "dp.txt");
    // Describes component P alone, so the text has to be wrapped in a form object again before it
    // can be read back below.
    const AnsiString written = FormatFormDescription(DescribeComponent(form->FindComponent("P")));
    EXPECT_NE(written.find("ClassName = 'TQxDataItemBlockableTextImpl'"), AnsiString::npos) << written;
    // The class of the child lists must not appear in the text; children are written under
    // SubItems as plain items.
    EXPECT_EQ(written.find("TQxBaseDataItemSubItems"), AnsiString::npos) << written;

    TForm* copy = NewForm();
    ReadFormDescription(copy, "object G: TForm\n" + written + "end\n", "copy.txt");
    auto* provider = static_cast<TTestProvider*>(copy->FindComponent("P"));
    ASSERT_EQ(provider->Root.Count(), 2);
    TQxBaseDataItem* a = provider->Root.At(0);
    EXPECT_EQ(a->GetID(), "A");
    EXPECT_EQ(a->Query<IQxDataItemText>()->GetText(nullptr), "Alpha");
    EXPECT_FALSE(a->Query<IQxDataItemText>()->CanEdit());
    EXPECT_EQ(static_cast<TQxDataItemImageImpl*>(a->FindImplementer(ClassOf<TQxDataItemImageImpl>()))->ImageIndex(), 4);
    EXPECT_NE(provider->Root.FindByPath("A/A1"), nullptr);
    EXPECT_EQ(provider->Root.At(1)->GetID(), "B");
    // An item without children comes back with no child list at all, not with an empty one.
    EXPECT_EQ(provider->Root.At(1)->SubItems(), nullptr);
    // A second writing gives the same text.
    EXPECT_EQ(FormatFormDescription(DescribeComponent(provider)), written);
}

TEST_F(DataProvider, MeasuringUsesTheSampleText)
{
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    TQxBaseDataItem* item = Provider.Root.Add();
    auto* renderer = Provider.Root.AddImplementer<TQxCustomDataItemsTextRenderer>();
    // The item has no text of its own, so the expected size is that of the fixed sample, "Wy" ten
    // times, measured on the same canvas.
    EXPECT_EQ(renderer->MeasureItem(bitmap.Canvas(), item), bitmap.Canvas()->TextExtent("WyWyWyWyWyWyWyWyWyWy"));
    // Keeps the comparison above from passing merely because both sizes are zero.
    EXPECT_GT(renderer->MeasureItem(bitmap.Canvas(), item).cx, 0);
}

TEST(DataProviderDeathTest, FreeingAPersistentWithReferencesStopsTheProgram)
{
    // The statement runs in a child process that must die with this message. The list holds one
    // reference when it is deleted directly instead of being released.
    EXPECT_DEATH(
        {
            auto* list = new TQxDataItemsList(nullptr, nullptr, nullptr);
            list->_AddRef();
            delete list;
        },
        "Invalid pointer operation");
}
