/*
 * Contrasts two ways of holding back change notifications. TZvObject keeps a plain flag, so one
 * EndUpdate cancels any number of BeginUpdate calls, while TZvCustomComponent counts levels and
 * notifies again when the last one closes. A counting handler records how often OnChange fired.
 */
#include "controls/foundation/ZvObject.h"

#include <gtest/gtest.h>

namespace {

struct TCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

}  // namespace

TEST(ZvObject, UpdateIsAFlag)
{
    TCounter counter;
    TZvObject object(nullptr);
    object.Change();  // no handler: silent
    object.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    object.BeginUpdate();
    object.BeginUpdate();
    object.Change();
    object.EndUpdate();
    EXPECT_EQ(counter.Count, 0);
    object.Change();  // the first EndUpdate ended the suppression
    EXPECT_EQ(counter.Count, 1);
    object.BeginUpdate();
    // Passing true reports a change as the update ends, so the count rises without a separate
    // Change call.
    object.EndUpdate(true);
    EXPECT_EQ(counter.Count, 2);
    object.SubObjectChanged(nullptr);
    EXPECT_EQ(counter.Count, 3);
}

TEST(ZvObject, ComponentUpdateIsACounter)
{
    TCounter counter;
    TZvCustomComponent component(nullptr);
    component.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    component.EndUpdate(true);  // at 0 it stays 0
    EXPECT_FALSE(component.IsUpdating());
    EXPECT_EQ(counter.Count, 1);
    component.BeginUpdate();
    component.BeginUpdate();
    // Dropped while updating; neither this call nor the first EndUpdate reaches the handler,
    // because one level is still open.
    component.NotifyChange();
    component.EndUpdate(true);
    EXPECT_EQ(counter.Count, 1);
    component.EndUpdate(true);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(component.LibraryPackage(), 25);
}
