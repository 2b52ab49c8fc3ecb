/*
 * Checks three helpers on real controls: enabling the children of a control, wide text on the
 * clipboard, and asking a component for an interface. Child builds the control tree for the first,
 * and TProbeComponent is the component that answers in the last.
 */
#include "controls/foundation/ZvWindowHelpers.h"
#include "platform/ui/Backend.h"

#include <gtest/gtest.h>

namespace {

class IZvProbe : public virtual IInterface {
public:
    virtual Integer Answer() = 0;
};

class TProbeComponent : public TComponent, public IZvProbe {
public:
    using TComponent::TComponent;
    // No counting takes place, so giving up a reference cannot delete the component, which lives
    // on the test's stack.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    Integer Answer() override { return 42; }
};

TWinControl* Child(TWinControl* parent, bool acceptsControls)
{
    auto* child = new TWinControl(parent);
    const TControlStyle accepts{csAcceptsControls};
    // The style is set or removed explicitly, so the result does not depend on the default of
    // TWinControl.
    child->SetControlStyle(acceptsControls ? child->ControlStyle() + accepts : child->ControlStyle() - accepts);
    child->SetParent(parent);
    return child;
}

}  // namespace

TEST(ZvWindowHelpers, EnableChildControlsRecursesIntoContainersOnly)
{
    TWinControl root(nullptr);
    TWinControl* box = Child(&root, true);
    TWinControl* inBox = Child(box, false);
    TWinControl* plain = Child(&root, false);
    TWinControl* inPlain = Child(plain, false);
    // The root itself stays enabled. The plain child is disabled, but the control inside it is
    // left alone because its parent does not accept controls.
    EnableChildControls(&root, false);
    EXPECT_TRUE(root.Enabled());
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(inBox->Enabled());
    EXPECT_FALSE(plain->Enabled());
    EXPECT_TRUE(inPlain->Enabled());
    EnableChildControls(&root, true);
    EXPECT_TRUE(inBox->Enabled());
}

TEST(ZvWindowHelpers, ClipboardKeepsUnicodeAndCutsAtNull)
{
    ClipboardSetWideText(u"Grüße \u20AC");
    EXPECT_EQ(ClipboardGetWideText(), u"Grüße \u20AC");
    // The length of 5 keeps the null and the cd behind it in the clipboard, so the cut is made on
    // reading.
    Backend().SetClipboardText(AnsiString("ab\0cd", 5));
    EXPECT_EQ(ClipboardGetWideText(), u"ab");
    Backend().ClearClipboard();
    EXPECT_EQ(ClipboardGetWideText(), u"");
}

TEST(ZvWindowHelpers, SupportsIntfAsksTheComponent)
{
    // The reference goes before the components it may point into.
    TComponent plain(nullptr);
    TProbeComponent answering(nullptr);
    TInterfaceRef<IZvProbe> probe;
    EXPECT_FALSE(SupportsIntf<IZvProbe>(nullptr, probe));
    EXPECT_FALSE(SupportsIntf(&plain, probe));
    // Asserted, because the next line calls through the reference.
    ASSERT_TRUE(SupportsIntf(&answering, probe));
    EXPECT_EQ(probe->Answer(), 42);
}
