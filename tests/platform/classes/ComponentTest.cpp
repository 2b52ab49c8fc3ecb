/*
 * Checks ownership, naming, notification and destruction of components. A recorder class writes
 * the events it receives and its own destruction into a log supplied by the test, and the tests
 * compare the exact order of entries. The log is declared before the recorders because they keep a
 * reference to it and still write to it while being destroyed. Creating components also produces
 * events, so the log is cleared just before the step under test.
 */
#include "platform/classes/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TLog = std::vector<AnsiString>;

// Writes its notifications and its destruction into a log.
class TRecorder : public TComponent {
public:
    // The name is set only after the base constructor has joined the owner, so an entry the owner
    // logs during that step would show an empty name.
    TRecorder(TComponent* AOwner, const AnsiString& name, TLog& log) : TComponent(AOwner), log_(log) { SetName(name); }
    ~TRecorder() override
    {
        // Runs before the base destructor, while name and state can still be read. The suffix
        // therefore shows whether csDestroying was set before this destructor began.
        log_.push_back("~" + Name() + (ComponentState().Contains(csDestroying) ? " (destroying)" : ""));
    }

    TComponent* reference = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        // The base call passes the event on to owned components before this object logs it, so
        // children appear ahead of their owner, as in "B -A", "Form -A".
        TComponent::Notification(AComponent, Operation);
        // Drops the pointer only for the component that is going away, so it can't be left
        // dangling.
        if (Operation == opRemove && AComponent == reference) reference = nullptr;
        log_.push_back(Name() + (Operation == opInsert ? " +" : " -") + AComponent->Name());
    }

private:
    TLog& log_;
};

AnsiString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        // The class name goes into the text so that a case can tell an EComponentError from an
        // EListError.
        return e.ClassName() + ": " + e.Message();
    }
    return "no error";
}

TEST(ComponentTest, OwnerFreesItsComponentsLastFirst)
{
    TLog log;
    auto* form = new TRecorder(nullptr, "Form", log);
    new TRecorder(form, "A", log);
    auto* b = new TRecorder(form, "B", log);
    new TRecorder(b, "B1", log);
    new TRecorder(form, "C", log);
    log.clear();
    // C was added last and goes first. B logs itself, then its base destructor frees B1, which is
    // why B1 stands between B and A.
    delete form;
    // The owner's own destructor runs first; its components then go knowing they are being destroyed.
    EXPECT_EQ(log, (TLog{"~Form", "~C (destroying)", "~B (destroying)", "~B1 (destroying)", "~A (destroying)"}));
}

TEST(ComponentTest, DeletingAComponentTakesItOutOfItsOwner)
{
    TLog log;
    TRecorder form(nullptr, "Form", log);
    auto* a = new TRecorder(&form, "A", log);
    auto* b = new TRecorder(&form, "B", log);
    log.clear();
    // A logs no removal of itself, because its recorder part is already gone when the base
    // destructor sends the notice.
    delete a;
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), b);
    EXPECT_EQ(b->ComponentIndex(), 0);
    // The owner and the remaining siblings hear of it.
    EXPECT_EQ(log, (TLog{"~A", "B -A", "Form -A"}));
}

TEST(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner)
{
    TComponent form(nullptr);
    auto* a = new TComponent(&form);
    auto* b = new TComponent(&form);
    a->SetName("Button1");

    // The cases run in order on b, while a keeps the name Button1. Letters outside ASCII are
    // refused, and the clash with Button1 is found regardless of case.
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"_Edit_2", "no error"},
        {"", "no error"},
        {"2Edit", "EComponentError: ''2Edit'' is not a valid component name"},
        {"Edit 1", "EComponentError: ''Edit 1'' is not a valid component name"},
        {"Größe", "EComponentError: ''Größe'' is not a valid component name"},
        {"BUTTON1", "EComponentError: A component named BUTTON1 already exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] { b->SetName(c.name); }), c.error);
    }
    // The second case cleared the name, and the four refused names after it must leave it that
    // way.
    EXPECT_EQ(b->Name(), "");
    a->SetName("BUTTON1");  // its own name in another case
    EXPECT_EQ(form.FindComponent("button1"), a);
    // Although b has no name, an empty search text must not find it.
    EXPECT_EQ(form.FindComponent(""), nullptr);

    TComponent other(nullptr);
    (new TComponent(&other))->SetName("Button1");  // another owner: no clash
    auto* loose = new TComponent(&other);
    loose->SetName("Loose");
    // Inserting a component that already has an owner moves it: other keeps only its own Button1.
    form.InsertComponent(loose);
    EXPECT_EQ(loose->Owner(), &form);
    EXPECT_EQ(other.ComponentCount(), 1);
    auto* clash = new TComponent(&other);
    clash->SetName("Loose");
    EXPECT_EQ(ErrorOf([&] { form.InsertComponent(clash); }), "EComponentError: A component named Loose already exists");
    // The name check must come before the move, otherwise a refused component would have lost its
    // old owner.
    EXPECT_EQ(clash->Owner(), &other);
    EXPECT_EQ(ErrorOf([&] { form.Components(3); }), "EListError: List index out of bounds (3)");
}

TEST(ComponentTest, ComponentIndexMovesAmongSiblings)
{
    TComponent form(nullptr);
    TComponent* items[3];
    for (auto*& item : items) item = new TComponent(&form);
    items[2]->SetComponentIndex(0);
    EXPECT_EQ(form.Components(0), items[2]);
    EXPECT_EQ(items[0]->ComponentIndex(), 1);
    // An index past the end is clamped to the last position, here 2, and raises no error, unlike
    // SetIndex on a collection item.
    items[2]->SetComponentIndex(99);
    EXPECT_EQ(form.Components(2), items[2]);
    EXPECT_EQ(form.ComponentIndex(), -1);
}

TEST(ComponentTest, InsertNotifiesTheOwnerTree)
{
    TLog log;
    TRecorder form(nullptr, "Form", log);
    TRecorder a(nullptr, "A", log);
    new TRecorder(&form, "Panel", log);
    log.clear();
    form.InsertComponent(&a);
    // The inserted component hears of its own arrival first, then its sibling, then the owner.
    EXPECT_EQ(log, (TLog{"A +A", "Panel +A", "Form +A"}));
    form.RemoveComponent(&a);
    EXPECT_EQ(a.Owner(), nullptr);
    EXPECT_EQ(form.ComponentCount(), 1);
}

TEST(ComponentTest, FreeNotificationClearsReferencesAcrossOwners)
{
    TLog log;
    TRecorder form1(nullptr, "Form1", log);
    TRecorder form2(nullptr, "Form2", log);
    auto* user = new TRecorder(&form1, "User", log);
    auto* list = new TRecorder(&form2, "List", log);
    user->reference = list;
    // The user belongs to another owner's tree and would not hear of the deletion through
    // ownership, so it has to register with the list.
    list->FreeNotification(user);
    EXPECT_TRUE(list->ComponentState().Contains(csFreeNotification));
    log.clear();
    delete list;
    EXPECT_EQ(user->reference, nullptr);
    EXPECT_EQ(log, (TLog{"~List", "User -List", "Form2 -List"}));

    // Either side may go first: the survivor forgets the other.
    auto* list2 = new TRecorder(&form2, "List2", log);
    list2->FreeNotification(user);
    delete user;
    log.clear();
    delete list2;
    EXPECT_EQ(log, (TLog{"~List2", "Form2 -List2"}));

    auto* user3 = new TRecorder(&form1, "User3", log);
    auto* list3 = new TRecorder(&form2, "List3", log);
    list3->FreeNotification(user3);
    // Once the registration is withdrawn, only the owner is told.
    list3->RemoveFreeNotification(user3);
    log.clear();
    delete list3;
    EXPECT_EQ(log, (TLog{"~List3", "Form2 -List3"}));
}

TEST(ComponentTest, OwnedComponentsSeeTheOwnerDestroying)
{
    TLog log;
    auto* form = new TRecorder(nullptr, "Form", log);
    auto* child = new TRecorder(form, "Child", log);
    new TRecorder(child, "Grandchild", log);
    // Marks the form and everything below it without freeing anything. That is why the log shows
    // "~Form (destroying)" here, while a plain delete logs "~Form".
    form->BeforeDestruction();
    EXPECT_TRUE(form->ComponentState().Contains(csDestroying));
    EXPECT_TRUE(child->ComponentState().Contains(csDestroying));
    log.clear();
    delete form;
    EXPECT_EQ(log, (TLog{"~Form (destroying)", "~Child (destroying)", "~Grandchild (destroying)"}));
}

// A settings object that a component owns in the naming hierarchy.
class TOwnedSettings : public TPersistent {
public:
    explicit TOwnedSettings(TPersistent* owner) : owner_(owner) {}
    // GetNamePath climbs through this method. The owner publishes no property for the object, so
    // the class name forms the last part of the path.
    TPersistent* GetOwner() override { return owner_; }

private:
    TPersistent* owner_;
};

TEST(ComponentTest, NamePathsFollowTheOwners)
{
    TComponent form(nullptr);
    EXPECT_EQ(TOwnedSettings(&form).GetNamePath(), "TOwnedSettings");  // an unnamed owner adds nothing
    form.SetName("Form1");
    EXPECT_EQ(TOwnedSettings(&form).GetNamePath(), "Form1.TOwnedSettings");
    EXPECT_EQ(TOwnedSettings(nullptr).GetNamePath(), "TOwnedSettings");
}

TEST(ComponentTest, LoadingBracketAndNamePath)
{
    TComponent form(nullptr);
    auto* button = new TComponent(&form);
    button->SetName("Button1");
    button->IncludeState(csLoading);
    button->IncludeState(csReading);
    button->ExcludeState(csReading);
    button->Loaded();
    // Loaded must clear csLoading itself; csReading was taken out by hand just before.
    EXPECT_TRUE(button->ComponentState().Empty());
    EXPECT_EQ(button->GetNamePath(), "Button1");
    EXPECT_EQ(button->GetOwner(), &form);
    EXPECT_EQ(GetPropValue(button, "Name"), "Button1");
    // Writes the property as text, which has to be converted to the integer 7.
    SetPropValue(button, "Tag", "7");
    EXPECT_EQ(button->Tag(), 7);
}

}  // namespace
