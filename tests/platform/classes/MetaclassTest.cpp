/*
 * Checks run-time class records, the registry that finds a class by name, and the binding of
 * published methods to events. The sample classes publish their events and handlers from static
 * initializers, which fill the tables before a test looks anything up. From there a test either
 * goes from a class to its record with ClassOf, or from a name to a record, an event or a handler.
 * The class registry is shared by the tests of the process, so a test that registers a further
 * class takes it out again.
 */
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/ClassesConsts.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace mcl {

using TMclValueEvent = TDelegate<void(TObject* Sender, Integer Value)>;

class TMclButton : public TComponent {
public:
    using TComponent::TComponent;
    // The two events differ in signature, which lets the binding tests offer each one a handler
    // made for the other.
    TNotifyEvent OnClick;
    TMclValueEvent OnValue;
};

// Handlers and fields stay private: the static member's initializer is in the class's scope.
class TMclForm : public TComponent {
public:
    using TComponent::TComponent;
    Integer clicks = 0;
    Integer value = 0;

private:
    void Button1Click(TObject* Sender) { ++clicks; }
    void Edit1Change(TObject* Sender, Integer Value) { value = Value; }
    static const TPublished<TMclForm> Published;
};

// Publishing records each handler under the text given here; binding and MethodName work with that
// text, so renaming a function without its string changes nothing for them.
const TPublished<TMclForm> TMclForm::Published = TPublished<TMclForm>()
                                                     .Method("Button1Click", &TMclForm::Button1Click)
                                                     .Method("Edit1Change", &TMclForm::Edit1Change);

// Publishes nothing of its own: it is unknown to the registry until a test registers it, yet it
// answers for the handlers of its parent.
class TMclDerivedForm : public TMclForm {
public:
    using TMclForm::TMclForm;
};

// The TObject side is deliberately the second base, so the parent class cannot simply be taken
// from the first one.
class TMclTwoBases : public std::exception, public TPersistent {};

// The pure virtual function means no instance can be built, which is the case of a class record
// without a factory.
class TMclAbstract : public TPersistent {
public:
    virtual void Run() = 0;
};

// The object itself is not used again; building it has the effect of describing both events and
// registering TMclButton under its name.
const auto publishButton =
    TPublished<TMclButton>().Property("OnClick", &TMclButton::OnClick).Property("OnValue", &TMclButton::OnValue);

}  // namespace mcl

namespace other {
// Same unqualified name as mcl::TMclButton but a different C++ type, used to provoke a name clash
// in the registry.
class TMclButton : public TComponent {
public:
    using TComponent::TComponent;
};
}  // namespace other

namespace {

using namespace mcl;

TEST(MetaclassTest, HierarchyFollowsTheCxxClasses)
{
    TMclDerivedForm form(nullptr);
    EXPECT_EQ(form.ClassType(), ClassOf<TMclDerivedForm>());
    EXPECT_EQ(form.ClassName(), "TMclDerivedForm");
    EXPECT_EQ(form.ClassParent(), ClassOf<TMclForm>());
    EXPECT_EQ(ClassOf<TMclForm>()->ClassParent(), ClassOf<TComponent>());
    EXPECT_EQ(ClassOf<TComponent>()->ClassParent(), ClassOf<TPersistent>());
    EXPECT_EQ(ClassOf<TPersistent>()->ClassParent(), ClassOf<TObject>());
    EXPECT_EQ(ClassOf<TObject>()->ClassParent(), nullptr);
    EXPECT_TRUE(form.InheritsFrom(ClassOf<TComponent>()));
    EXPECT_TRUE(form.InheritsFrom(ClassOf<TMclDerivedForm>()));
    EXPECT_FALSE(form.InheritsFrom(ClassOf<TCollection>()));
    // The name comparison ignores case but looks at the object's own class only, so the parent's
    // name on the next line does not match.
    EXPECT_TRUE(form.ClassNameIs("tmclderivedform"));
    EXPECT_FALSE(form.ClassNameIs("TMclForm"));

    // The TObject side of a class with several bases; exceptions are objects too.
    EXPECT_EQ(ClassOf<TMclTwoBases>()->ClassParent(), ClassOf<TPersistent>());
    EXPECT_EQ(ClassOf<EClassNotFound>()->ClassParent(), ClassOf<EFilerError>());
    EXPECT_EQ(EConvertError("x").ClassName(), "EConvertError");
    EXPECT_TRUE(EConvertError("x").InheritsFrom(ClassOf<Exception>()));
}

TEST(MetaclassTest, FactoriesFollowTheClassFamily)
{
    TComponent owner(nullptr);
    // The result is not deleted here: it was created with an owner and is listed among that
    // owner's components. The plain object further down has no owner, hence its unique_ptr.
    TObject* created = ClassOf<TMclButton>()->CreateInstance(&owner);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), created);
    EXPECT_EQ(created->ClassType(), ClassOf<TMclButton>());

    std::unique_ptr<TObject> plain(ClassOf<TPersistent>()->CreateInstance());
    EXPECT_EQ(plain->ClassType(), ClassOf<TPersistent>());

    EXPECT_THROW(ClassOf<TMclButton>()->CreateInstance(plain.get()), EInvalidOperation);  // not a TComponent
    EXPECT_THROW(ClassOf<TPersistent>()->CreateInstance(&owner), EInvalidOperation);      // takes no argument
    EXPECT_FALSE(ClassOf<TMclAbstract>()->Creatable());
    EXPECT_THROW(ClassOf<TMclAbstract>()->CreateInstance(), EInvalidOperation);
}

TEST(ClassRegistryTest, FindByNameIgnoringCase)
{
    EXPECT_EQ(FindClass("TMclButton"), ClassOf<TMclButton>());  // registered by publishing
    EXPECT_EQ(GetClass("tmclbutton"), ClassOf<TMclButton>());
    EXPECT_EQ(GetClass("TMclDerivedForm"), nullptr);
    // For an unknown name GetClass returns null while FindClass raises, with the name as it was
    // asked for in the message.
    try {
        FindClass("TMclDerivedForm");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TMclDerivedForm not found");
    }

    RegisterClass<TMclDerivedForm>();
    RegisterClass<TMclDerivedForm>();  // again: no harm
    EXPECT_EQ(FindClass("TMclDerivedForm"), ClassOf<TMclDerivedForm>());
    // Counts the entries instead of looking for one, so that a second registration leaving a
    // duplicate would show up as 2.
    const auto listed = [] {
        const std::vector<TClass> all = RegisteredClasses();
        return std::count(all.begin(), all.end(), ClassOf<TMclDerivedForm>());
    };
    EXPECT_EQ(listed(), 1);
    // Also restores the state this test starts from: it expects the name to be unknown at its
    // beginning, which would fail on a repeated run in the same process.
    UnRegisterClass(ClassOf<TMclDerivedForm>());
    EXPECT_EQ(GetClass("TMclDerivedForm"), nullptr);
    EXPECT_EQ(listed(), 0);
}

TEST(ClassRegistryTest, AnotherClassOfTheSameNameIsRefused)
{
    try {
        RegisterClass<other::TMclButton>();
        FAIL();
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), "A class named TMclButton already exists");
    }
    // The refused registration must leave the first class in place under the name.
    EXPECT_EQ(FindClass("TMclButton"), ClassOf<TMclButton>());
}

TEST(MethodTableTest, HandlersBindByNameIntoEventsOfTheirSignature)
{
    TMclForm form(nullptr);
    TMclButton* button = new TMclButton(&form);
    // The handler is found although its name is written in lower case. The bound event holds both
    // the method and the form, so calling OnClick counts up on this form.
    BindMethodProp(button, GetPropInfo(button, "OnClick"), &form, "button1click");
    BindMethodProp(button, GetPropInfo(button, "OnValue"), &form, "Edit1Change");
    button->OnClick(button);
    button->OnValue(button, 42);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.value, 42);

    // The way back gives the published spelling, not the lower-case text used for binding.
    EXPECT_EQ(form.MethodName(GetMethodProp(button, "OnClick")), "Button1Click");
    EXPECT_EQ(form.MethodName(GetMethodProp(button, "OnValue")), "Edit1Change");
    // A callable that was never published has no name; the result is empty rather than an error.
    EXPECT_EQ(form.MethodName(TNotifyEvent::Bind([](TObject*) {})), "");
    EXPECT_EQ(TMclForm(nullptr).MethodName(GetMethodProp(button, "OnClick")), "");  // another object's handler
    EXPECT_NE(TMclDerivedForm(nullptr).MethodAddress("Button1Click"), nullptr);     // inherited table
    EXPECT_EQ(form.MethodAddress("Button2Click"), nullptr);
}

TEST(MethodTableTest, AHandlerOfAnotherSignatureIsAnError)
{
    TMclForm form(nullptr);
    TMclButton button(nullptr);
    // Returns the message of a property error, or "no error" if the binding went through. Both
    // returns must give the same type, hence the explicit AnsiString; exceptions of other types
    // pass on and fail the test.
    const auto message = [&](const char* event, const char* handler) {
        try {
            BindMethodProp(&button, GetPropInfo(&button, event), &form, handler);
        } catch (const EPropertyError& e) {
            return e.Message();
        }
        return AnsiString("no error");
    };
    EXPECT_EQ(message("OnClick", "Edit1Change"), "Method Edit1Change does not match the type of event OnClick");
    EXPECT_EQ(message("OnValue", "Button1Click"), "Method Button1Click does not match the type of event OnValue");
    EXPECT_EQ(message("OnClick", "Missing"), "Method Missing not found");
    // None of the refused bindings may leave a half-set event behind.
    EXPECT_FALSE(button.OnClick.Assigned());

    // The same check guards a method handed over directly.
    const TMethod click = form.MethodAddress("Button1Click")->Bind(&form);
    EXPECT_THROW(SetMethodProp(&button, "OnValue", click), EPropertyError);
    SetMethodProp(&button, "OnClick", click);
    EXPECT_TRUE(GetMethodProp(&button, "OnClick") == click);
    // An empty TMethod passes the signature check and clears the event.
    SetMethodProp(&button, "OnClick", TMethod());
    EXPECT_FALSE(button.OnClick.Assigned());
}

}  // namespace
