/*
 * Turns a parsed description tree into live components under a given root, using run-time type
 * information. One reader object handles one description in passes: Check walks the whole tree
 * without changing anything, ReadObject creates components and sets properties, ResolveFixups sets
 * the component references queued on the way, and EndLoading closes the loading state. A failure
 * between the check and EndLoading goes through Undo, and Guard adds the position to the message.
 * The free functions are thin entries that build such a reader. The registered class-defined
 * properties and the two hooks are function-local statics shared by every reader.
 */
#include "platform/classes/FormReader.h"

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/Collection.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* SAncestorNotFound = "Ancestor for '%s' not found";
constexpr const char* SInvalidPropertyPath = "Invalid property path";
constexpr const char* SUnresolvedReference = "Component %s not found";

// The noreturn attribute lets callers end a branch with this call and return nothing. The message
// carries no position; the Guard around the step adds it.
[[noreturn]] void RaiseInvalidValue()
{
    throw EPropertyError(rtlconsts::SInvalidPropertyValue);
}

// Only an unquoted word counts, in any letter case: Nil matches, while the quoted 'nil' is a
// String value and does not.
bool IsNil(const TFormValue& value)
{
    return value.Kind == TFormValueKind::Ident && SameText(value.Text, "nil");
}

// "Lines.Strings = ( 'a' 'b' )": the lines of a string list, which replace the old ones.
void ReadStrings(TObject* instance, const TFormValue& value)
{
    // A cast of a null pointer gives null, so a class property that holds no object is refused
    // here as well.
    auto* strings = dynamic_cast<TStrings*>(instance);
    if (!strings || value.Kind != TFormValueKind::List) RaiseInvalidValue();
    // The lines are gathered in a temporary list first, so an element that is no string raises
    // before the target list has changed.
    TStringList lines;
    for (const TFormValue& line : value.Items) {
        if (line.Kind != TFormValueKind::String) RaiseInvalidValue();
        lines.Add(line.Text);
    }
    strings->Assign(&lines);
}

// The lines, when there are any.
bool WriteStrings(TObject* instance, TFormValue& value)
{
    // The cast is unchecked: the instance must be a TStrings. That holds when the writer was
    // picked by DefinedFormWriters for the instance's own class.
    const auto& strings = static_cast<const TStrings&>(*instance);
    value.Kind = TFormValueKind::List;
    for (Integer i = 0; i < strings.Count(); ++i) {
        TFormValue line;
        line.Kind = TFormValueKind::String;
        line.Text = strings.Strings(i);
        value.Items.push_back(std::move(line));
    }
    // An empty list answers false, which tells the caller that there is nothing to write.
    return !value.Items.empty();
}

struct TDefinedProperty {
    TClass Class;
    AnsiString Name;
    TDefinedPropertyReader Reader;
    TDefinedPropertyWriter Writer;
};

// The list is built on the first call, so registration also works from static initializers in
// other source files, whatever their order.
std::vector<TDefinedProperty>& DefinedProperties()
{
    static std::vector<TDefinedProperty> list{{ClassOf<TStrings>(), "Strings", ReadStrings, WriteStrings}};
    return list;
}

// The search goes from the class up through its ancestors, so the definition nearest to the class
// wins; within one class the earliest registration wins. The result points into the shared vector
// and is valid only until the next registration.
const TDefinedPropertyReader* FindDefinedProperty(TClass cls, const AnsiString& name)
{
    for (TClass c = cls; c; c = c->ClassParent())
        for (const TDefinedProperty& defined : DefinedProperties())
            if (defined.Class == c && SameText(defined.Name, name)) return &defined.Reader;
    return nullptr;
}

// What a property name stands for on a class: a property the class defines, or else a published one.
struct TPropertyTarget {
    const TDefinedPropertyReader* Defined = nullptr;
    PPropInfo Prop = nullptr;
};

// On return exactly one of the two pointers is set. The published property is looked up only when
// no defined one is found, and a name that is neither raises.
TPropertyTarget FindProperty(TClass cls, const AnsiString& name)
{
    TPropertyTarget target;
    target.Defined = FindDefinedProperty(cls, name);
    if (!target.Defined) target.Prop = GetPropInfo(cls, name);
    if (!target.Defined && !target.Prop) throw EPropertyError(rtlconsts::SUnknownProperty, {name});
    return target;
}

// The result has at least one part, so callers may use the first and last without a test:
// "Font.Style" gives "Font" and "Style", and "Caption" gives just "Caption".
std::vector<AnsiString> SplitPath(const AnsiString& path)
{
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != AnsiString::npos; start = dot + 1)
        parts.push_back(path.substr(start, dot - start));
    parts.push_back(path.substr(start));
    return parts;
}

// The registered class of a component of the description.
TClass ComponentClass(const AnsiString& className)
{
    const TClass cls = FindClass(className);
    // A registered class that is no component is reported like an unknown one. The static casts to
    // TComponent after CreateInstance rely on this test.
    if (!cls->InheritsFrom(ClassOf<TComponent>())) throw EClassNotFound(rtlconsts::SClassNotFound, {className});
    return cls;
}

// Gives messages something to call a nameless object: "object TButton" is reported as TButton.
AnsiString ObjectName(const TFormObject& object)
{
    return object.Name.empty() ? object.ClassName : object.Name;
}

// Puts the source in front of a message: "main.txt(12): Error reading Button1.Caption: ...".
void AddSource(Exception& e, const AnsiString& fileName, int line, const AnsiString& objectName,
               const AnsiString& where)
{
    if (where.empty())
        e.SetMessage(Format("%s(%d): %s", {fileName, line, e.Message()}));
    else
        e.SetMessage(Format("%s(%d): Error reading %s.%s: %s", {fileName, line, objectName, where, e.Message()}));
}

// A reference to a component, set once every component of the description exists.
struct TFixup {
    TObject* Instance;
    PPropInfo Prop;
    AnsiString ComponentName;
    int Line;
    // Kept with the fixup because the reader has moved on to other objects by the time the
    // reference is resolved, and the message must name the object that holds it.
    AnsiString ObjectName;
    AnsiString Where;
};

// Use a reader for one description only: its lists and the sourceAdded_ flag are not reset
// afterwards.
class TDescriptionReader {
public:
    TDescriptionReader(TComponent* root, const AnsiString& fileName) : root_(root), fileName_(fileName) {}

    void Read(const TFormObject& description)
    {
        // Stands outside the try block because there is nothing to undo yet. The root is checked
        // by its actual class; the class name in the description is not compared with it.
        Check(description, root_->ClassType());
        // Name and state must be saved before StartLoading and SetName change them, since Undo
        // restores from these copies.
        const AnsiString oldName = root_->Name();
        const TComponentState oldState = root_->ComponentState();
        try {
            StartLoading(root_);
            // The new name is set before any property is read, so references to the root by its
            // new name resolve.
            if (!description.Name.empty() && description.Name != root_->Name())
                Guard(description.Line, "", [&] { root_->SetName(description.Name); });
            ReadObject(description, root_);
            // Still inside the try block: a reference that cannot be resolved undoes the whole
            // reading.
            ResolveFixups();
        } catch (...) {
            Undo(oldName, oldState);
            throw;
        }
        // Outside the try block, so an exception from a Loaded call passes on without Undo and the
        // components remain.
        EndLoading();
    }

    // Reads into a single object without the loading state and without Undo. All properties are
    // checked before the first one is set; if setting one fails, those set before it keep their
    // new values.
    void ReadProperties(TObject* instance, const AnsiString& objectName, const std::vector<TFormProperty>& properties)
    {
        objectName_ = objectName;
        for (const TFormProperty& property : properties)
            Guard(property.Line, property.Name, [&] { CheckProperty(instance->ClassType(), property); });
        for (const TFormProperty& property : properties) ReadProperty(instance, property, "");
        ResolveFixups();
    }

private:
    // ---- checks before anything changes ----

    void Check(const TFormObject& object, TClass cls)
    {
        // Messages use objectName_, so it follows the walk down and is put back at the end. An
        // exception skips the restoring, which leaves the name of the failing object in place for
        // Guard.
        const AnsiString outerObject = std::exchange(objectName_, ObjectName(object));
        for (const TFormProperty& property : object.Properties)
            Guard(property.Line, property.Name, [&] { CheckProperty(cls, property); });
        for (const TFormObject& child : object.Children) {
            TClass childClass = nullptr;
            // The class of the child is needed before its properties can be checked. The position
            // has no property part because the object itself is at fault.
            Guard(child.Line, "", [&] { childClass = CheckedClass(child); });
            Check(child, childClass);
        }
        objectName_ = outerObject;
    }

    // For an inherited object the class of the existing component counts, not the one written. As
    // this runs before anything is created, the root must already own that component; one created
    // by the same description comes too late.
    TClass CheckedClass(const TFormObject& object) const
    {
        if (object.Kind != TFormObjectKind::Inherited) return ComponentClass(object.ClassName);
        const TComponent* existing = root_->FindComponent(object.Name);
        if (!existing) throw EReadError(SAncestorNotFound, {object.Name});
        return existing->ClassType();
    }

    // Looks only at the first part of a path, because the object behind it is known only while
    // reading: of "Font.Style", Font is checked here and Style in ReadProperty. An event value
    // that is no identifier passes here and is refused by SetEvent.
    void CheckProperty(TClass cls, const TFormProperty& property) const
    {
        const std::vector<AnsiString> path = SplitPath(property.Name);
        const TPropertyTarget target = FindProperty(cls, path[0]);
        const bool isEvent = path.size() == 1 && target.Prop && target.Prop->PropType->Kind == tkMethod;
        if (isEvent && property.Value.Kind == TFormValueKind::Ident && !IsNil(property.Value) &&
            !root_->MethodAddress(property.Value.Text))
            throw EPropertyError(rtlconsts::SMethodNotFound, {property.Value.Text});
    }

    // ---- components ----

    void StartLoading(TComponent* component)
    {
        component->IncludeState(csLoading);
        component->IncludeState(csReading);
        loading_.push_back(component);
    }

    // An object's own properties are set before its children exist, so a property that names a
    // child depends on the fixups. Components enter loading_ parent first.
    void ReadObject(const TFormObject& object, TComponent* component)
    {
        const AnsiString outerObject = std::exchange(objectName_, ObjectName(object));
        for (const TFormProperty& property : object.Properties) ReadProperty(component, property, "");
        for (const TFormObject& child : object.Children) ReadObject(child, ChildComponent(child, component));
        objectName_ = outerObject;
    }

    TComponent* ChildComponent(const TFormObject& child, TComponent* parent)
    {
        TComponent* component = nullptr;
        Guard(child.Line, "", [&] {
            if (child.Kind == TFormObjectKind::Inherited) {
                // Check has found this component already, hence no null test. It keeps its present
                // parent and stays out of created_, so Undo does not destroy it.
                component = root_->FindComponent(child.Name);
                StartLoading(component);
                return;
            }
            const TClass cls = ComponentClass(child.ClassName);
            // Space is reserved before the component exists, so the push_back below cannot fail
            // for lack of memory and leave a component that Undo does not know.
            created_.reserve(created_.size() + 1);
            component = static_cast<TComponent*>(cls->CreateInstance(root_));
            created_.push_back(component);
            StartLoading(component);
            if (!child.Name.empty()) component->SetName(child.Name);
            if (SetChildParentHook()) SetChildParentHook()(component, parent);
        });
        return component;
    }

    // ---- properties ----

    void ReadProperty(TObject* instance, const TFormProperty& property, const AnsiString& prefix)
    {
        // The path shown in messages: inside a collection, prefix "Columns[2]" and property
        // "Width" give "Columns[2].Width".
        const AnsiString where = prefix.empty() ? property.Name : prefix + "." + property.Name;
        Guard(property.Line, where, [&] {
            const std::vector<AnsiString> path = SplitPath(property.Name);
            TObject* target = instance;
            // Follows all parts but the last. For "Font.Style" it steps once, to the Font object,
            // and Style is then looked up on the class that object really has.
            for (size_t i = 0; i + 1 < path.size(); ++i) target = SubObject(target, path[i]);
            const TPropertyTarget found = FindProperty(target->ClassType(), path.back());
            if (found.Defined)
                (*found.Defined)(target, property.Value);
            else
                SetValue(target, found.Prop, property.Value, property.Line, where);
        });
    }

    static TObject* SubObject(TObject* instance, const AnsiString& name)
    {
        TObject* object = GetObjectProp(instance, FindPropInfo(instance, name));
        // A path cannot continue through a class property that holds no object.
        if (!object) throw EPropertyError(SInvalidPropertyPath);
        return object;
    }

    void SetValue(TObject* instance, PPropInfo prop, const TFormValue& value, int line, const AnsiString& where)
    {
        switch (prop->PropType->Kind) {
            case tkInteger:
            case tkChar:
            case tkWChar:
            case tkEnumeration:
            case tkInt64:
                SetOrdinal(instance, prop, value);
                return;
            case tkFloat:
                // A whole number is accepted too, so "Value = 3" sets 3.0.
                if (value.Kind == TFormValueKind::Integer)
                    SetFloatProp(instance, prop, static_cast<Extended>(value.Integer));
                else if (value.Kind == TFormValueKind::Float)
                    SetFloatProp(instance, prop, value.Float);
                else
                    RaiseInvalidValue();
                return;
            case tkLString:
            case tkWString:
                if (value.Kind != TFormValueKind::String) RaiseInvalidValue();
                SetStrProp(instance, prop, value.Text);
                return;
            case tkSet:
                SetSet(instance, prop, value);
                return;
            case tkClass:
                SetClass(instance, prop, value, line, where);
                return;
            case tkMethod:
                SetEvent(instance, prop, value);
                return;
            // These kinds cannot be set from a description value, whatever its form.
            case tkUnknown:
            case tkInterface:
            case tkDynArray:
                RaiseInvalidValue();
        }
    }

    static void SetInteger(TObject* instance, PPropInfo prop, Int64 value)
    {
        if (prop->PropType->Kind == tkInt64)
            SetInt64Prop(instance, prop, value);
        else
            SetOrdProp(instance, prop, value);
    }

    // A number is taken for every ordinal kind. An identifier is an element name for an
    // enumeration; for the other kinds it needs an identifier map registered for the property's
    // type.
    static void SetOrdinal(TObject* instance, PPropInfo prop, const TFormValue& value)
    {
        const TTypeKind kind = prop->PropType->Kind;
        if (value.Kind == TFormValueKind::Integer) return SetInteger(instance, prop, value.Integer);
        if (value.Kind == TFormValueKind::Ident && kind == tkEnumeration)
            return SetEnumProp(instance, prop, value.Text);
        if (value.Kind == TFormValueKind::Ident) {
            const TIdentToInt identToInt = FindIdentToInt(prop->PropType);
            Integer number = 0;
            if (!identToInt || !identToInt(value.Text, number)) RaiseInvalidValue();
            return SetInteger(instance, prop, number);
        }
        if (value.Kind == TFormValueKind::String && (kind == tkChar || kind == tkWChar)) {
            // The text is decoded before it is measured, because one character may take several
            // UTF-8 bytes: #233 is stored as two bytes but decodes to a single character. Both ''
            // and 'ab' are refused.
            const WideString character = UTF8Decode(value.Text);
            if (character.size() != 1) RaiseInvalidValue();
            return SetOrdProp(instance, prop, character[0]);
        }
        RaiseInvalidValue();
    }

    static void SetSet(TObject* instance, PPropInfo prop, const TFormValue& value)
    {
        if (value.Kind != TFormValueKind::Set) RaiseInvalidValue();
        AnsiString text;
        // Joins the elements with commas: [fsBold, fsItalic] becomes "fsBold,fsItalic", and []
        // becomes an empty text.
        for (const AnsiString& element : value.Elements) text += (text.empty() ? "" : ",") + element;
        SetSetProp(instance, prop, text);
    }

    void SetClass(TObject* instance, PPropInfo prop, const TFormValue& value, int line, const AnsiString& where)
    {
        // Must come before the identifier case, which would otherwise queue "nil" as the name of a
        // component.
        if (IsNil(value)) return SetObjectProp(instance, prop, nullptr);
        if (value.Kind == TFormValueKind::Ident) {
            if (!GetObjectPropClass(prop)->InheritsFrom(ClassOf<TComponent>())) RaiseInvalidValue();
            // The named component may stand further down in the description, so the assignment
            // waits until all of them exist.
            fixups_.push_back({instance, prop, value.Text, line, objectName_, where});
            return;
        }
        // Lists and collections fill the object that the property already holds; the property
        // itself is not reassigned. With no object there, both forms end as an invalid value.
        TObject* object = GetObjectProp(instance, prop);
        if (value.Kind == TFormValueKind::List) return ReadStrings(object, value);
        auto* collection = dynamic_cast<TCollection*>(object);
        if (value.Kind != TFormValueKind::Collection || !collection) RaiseInvalidValue();
        ReadCollection(*collection, value, where);
    }

    void ReadCollection(TCollection& collection, const TFormValue& value, const AnsiString& where)
    {
        // Each BeginUpdate needs its EndUpdate, also when an item fails; hence the catch block
        // that closes the update and rethrows.
        collection.BeginUpdate();
        try {
            collection.Clear();
            for (const TFormCollectionItem& item : value.CollectionItems) {
                // Taken before Add, so the count equals the zero-based index of the new item: the
                // first one is reported as "Columns[0]".
                const AnsiString prefix = Format("%s[%d]", {where, collection.Count()});
                TCollectionItem* added = collection.Add();
                for (const TFormProperty& property : item.Properties) ReadProperty(added, property, prefix);
            }
        } catch (...) {
            collection.EndUpdate();
            throw;
        }
        collection.EndUpdate();
    }

    void SetEvent(TObject* instance, PPropInfo prop, const TFormValue& value)
    {
        // The handler name must be unquoted; a string such as 'ButtonClick' is refused.
        if (value.Kind != TFormValueKind::Ident) RaiseInvalidValue();
        if (IsNil(value))
            SetMethodProp(instance, prop, TMethod());
        else
            BindMethodProp(instance, prop, root_, value.Text);
    }

    // A name without a dot means the root itself or one of its components. "Form2.Table1" is split
    // at the first dot: the hook finds Form2, and Table1 is sought there. Null means not found,
    // which the caller turns into an error.
    TComponent* FindReference(const AnsiString& name) const
    {
        const auto dot = name.find('.');
        if (dot == AnsiString::npos) return SameText(name, root_->Name()) ? root_ : root_->FindComponent(name);
        TComponent* root = FindGlobalComponentHook() ? FindGlobalComponentHook()(name.substr(0, dot)) : nullptr;
        return root ? root->FindComponent(name.substr(dot + 1)) : nullptr;
    }

    void ResolveFixups()
    {
        for (const TFixup& fixup : fixups_) {
            // The message has to name the object that holds the reference, not the last one that
            // was read.
            objectName_ = fixup.ObjectName;
            Guard(fixup.Line, fixup.Where, [&] {
                TComponent* component = FindReference(fixup.ComponentName);
                if (!component) throw EReadError(SUnresolvedReference, {fixup.ComponentName});
                SetObjectProp(fixup.Instance, fixup.Prop, component);
            });
        }
    }

    // ---- end ----

    void EndLoading()
    {
        // csReading is cleared on all components before the first Loaded call, while csLoading
        // stays on each until its own Loaded has returned. A Loaded method therefore sees the
        // components after it still marked as loading.
        for (TComponent* component : loading_) component->ExcludeState(csReading);
        size_t next = 0;
        try {
            for (; next < loading_.size(); ++next) {
                loading_[next]->Loaded();
                loading_[next]->ExcludeState(csLoading);
            }
        } catch (...) {
            // Continues at the component whose Loaded failed, so none keeps the flag. If the
            // second of three fails, next is 1, and the second and third are cleared here; the
            // first was cleared in the loop.
            for (; next < loading_.size(); ++next) loading_[next]->ExcludeState(csLoading);
            throw;
        }
    }

    void Undo(const AnsiString& oldName, const TComponentState& oldState)
    {
        // The flags are cleared while all components are still alive, because loading_ also points
        // to those destroyed below.
        for (TComponent* component : loading_) {
            component->ExcludeState(csLoading);
            component->ExcludeState(csReading);
        }
        // Newest first, so a component goes before the enclosing one, which was created earlier.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
        // The root stands in loading_ too and has just lost both flags. It gets back those it had
        // before, which matters when it was already loading when the reading began.
        for (TComponentStateItem item : {csLoading, csReading})
            if (oldState.Contains(item)) root_->IncludeState(item);
        if (root_->Name() != oldName) root_->SetName(oldName);
    }

    // Runs Step; the first failure gets the source in front of its message.
    template <class F>
    void Guard(int line, const AnsiString& where, F&& step)
    {
        // The message is changed in place and the same exception rethrown, so its class is kept.
        // Exceptions not derived from Exception pass unchanged.
        try {
            step();
        } catch (Exception& e) {
            // Guards nest, for instance an item's property inside its collection property. The
            // innermost one knows the exact line and adds it; the flag keeps the outer ones from
            // adding a second position.
            if (!sourceAdded_) AddSource(e, fileName_, line, objectName_, where);
            sourceAdded_ = true;
            throw;
        }
    }

    // Not owned. It is the owner of created components, the source of event handlers and the place
    // where plain references are looked up.
    TComponent* root_;
    AnsiString fileName_;
    AnsiString objectName_;
    std::vector<TComponent*> loading_;  // root, inherited and created components, in reading order
    // Needed only by Undo; after a successful reading the components belong to the root.
    std::vector<TComponent*> created_;
    std::vector<TFixup> fixups_;
    bool sourceAdded_ = false;
};

}  // namespace

// Returns a reference to the one shared hook, so assigning to the result installs it and callers
// test it for empty before use.
TSetChildParentProc& SetChildParentHook()
{
    static TSetChildParentProc hook;
    return hook;
}

TFindGlobalComponentProc& FindGlobalComponentHook()
{
    static TFindGlobalComponentProc hook;
    return hook;
}

// Appends to the shared list, so the registration holds for all later readings and must come
// before the first description that uses the property.
void DefineFormProperty(TClass AClass, const AnsiString& Name, TDefinedPropertyReader Reader,
                        TDefinedPropertyWriter Writer)
{
    DefinedProperties().push_back({AClass, Name, std::move(Reader), std::move(Writer)});
}

std::vector<TDefinedFormWriter> DefinedFormWriters(TClass AClass)
{
    std::vector<TClass> chain;
    // Inserting at the front turns the walk from class to ancestors around, so the topmost
    // ancestor comes first.
    for (TClass c = AClass; c; c = c->ClassParent()) chain.insert(chain.begin(), c);
    std::vector<TDefinedFormWriter> writers;
    // Within a class the order of registration is kept. A name defined on both an ancestor and a
    // descendant is listed twice, as nothing is merged.
    for (TClass c : chain)
        for (const TDefinedProperty& defined : DefinedProperties())
            if (defined.Class == c && defined.Writer) writers.push_back({defined.Name, defined.Writer});
    return writers;
}

void ReadFormDescription(TComponent* Root, const TFormObject& Description, const AnsiString& FileName)
{
    TDescriptionReader(Root, FileName).Read(Description);
}

void ReadFormDescription(TComponent* Root, const AnsiString& Text, const AnsiString& FileName)
{
    // The whole text is parsed before the reader starts, so a syntax error leaves Root untouched.
    ReadFormDescription(Root, ParseFormDescription(Text, FileName), FileName);
}

void ReadFormProperties(TComponent* Root, TObject* Instance, const AnsiString& ObjectName,
                        const std::vector<TFormProperty>& Properties, const AnsiString& FileName)
{
    TDescriptionReader(Root, FileName).ReadProperties(Instance, ObjectName, Properties);
}

void ReadFormResource(TComponent* Root, const AnsiString& ResourceName)
{
    const TResourceData resource = FindResourceData(ResourceName);
    // Built from pointer and size, so the resource needs no terminating zero.
    const AnsiString text(reinterpret_cast<const char*>(resource.Data), resource.Size);
    ReadFormDescription(Root, text, ResourceName);
}

TComponent* CreateFromFormDescription(const AnsiString& Text, const AnsiString& FileName, TComponent* Owner)
{
    const TFormObject description = ParseFormDescription(Text, FileName);
    TClass cls = nullptr;
    try {
        // The class is needed before there is a root, and so before a reader with its Guard
        // exists; the position is therefore added by hand, without an object or property.
        cls = ComponentClass(description.ClassName);
    } catch (Exception& e) {
        AddSource(e, FileName, description.Line, "", "");
        throw;
    }
    // The smart pointer destroys the root when reading throws, even if an Owner was given; release
    // hands it over only after success.
    std::unique_ptr<TComponent> root(static_cast<TComponent*>(cls->CreateInstance(Owner)));
    ReadFormDescription(root.get(), description, FileName);
    return root.release();
}
