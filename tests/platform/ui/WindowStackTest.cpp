// The stacking order that the backends follow.

#include "platform/ui/Backend.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using K = TBackendWindowKind;
using TOrder = std::vector<TBackendWindow>;

// Both lists run from the bottom window to the top one. Returned is the tail of the new order,
// starting at the lowest window that had to be raised: raising 2 gives 2, 4, 5, because the
// topmost window and the popup must stay above it, while 1 and 3 are left out. The third argument
// of SetModal names the window that the modal one was opened over.
TEST(WindowStackTest, RaisedWindowsGoAsHighAsTheRulesLetThem)
{
    struct TCase {
        const char* Name;
        std::function<void(TWindowStack&)> Before;
        TBackendWindow Raised;
        TOrder Returned;
        TOrder Order;
    };
    const auto none = [](TWindowStack&) {};
    const std::vector<TCase> cases = {
        {"an owner comes to the front with the window it owns", none, 1, {1, 3, 4, 5}, {2, 1, 3, 4, 5}},
        {"an owned window brings its owner along", none, 3, {1, 3, 4, 5}, {2, 1, 3, 4, 5}},
        {"a plain window stays below topmost ones and popups", none, 2, {2, 4, 5}, {1, 3, 2, 4, 5}},
        {"a modal window stays above plain ones and below topmost ones", [](TWindowStack& s) { s.SetModal(2, true); },
         1, {1, 3, 2, 4, 5}, {1, 3, 2, 4, 5}},
        {"a modal window opened over a topmost one stays above it", [](TWindowStack& s) { s.SetModal(2, true, 4); },
         4, {4, 2, 5}, {1, 3, 4, 2, 5}},
        {"a modal window brings the window it was opened over along", [](TWindowStack& s) { s.SetModal(2, true, 1); },
         2, {1, 3, 2, 4, 5}, {1, 3, 2, 4, 5}},
        {"not over a window that stands over it", [](TWindowStack& s) { s.SetModal(1, true, 3); }, 2,
         {2, 1, 3, 4, 5}, {2, 1, 3, 4, 5}},
        {"a window owned by a modal one stays above it", [](TWindowStack& s) { s.SetModal(1, true); }, 2,
         {2, 1, 3, 4, 5}, {2, 1, 3, 4, 5}},
        {"no longer modal", [](TWindowStack& s) { s.SetModal(2, true), s.SetModal(2, false); }, 1, {1, 3, 4, 5},
         {2, 1, 3, 4, 5}},
        {"a popup above a modal window", [](TWindowStack& s) { s.SetModal(2, true); }, 5, {5}, {1, 3, 2, 4, 5}},
        {"a removed owner frees the window it owned", [](TWindowStack& s) { s.Remove(1); }, 3, {3, 4, 5},
         {2, 3, 4, 5}},
        {"no longer topmost", [](TWindowStack& s) { s.SetTopmost(4, false); }, 1, {1, 3, 5}, {2, 4, 1, 3, 5}},
        {"an unknown window", none, 9, {}, {1, 3, 2, 4, 5}},
    };
    // Each case gets a stack of its own, since Before and Raise both change it.
    for (const TCase& c : cases) {
        // 1 and 2 plain, 3 owned by 1, 4 topmost, 5 a popup
        TWindowStack stack;
        // The stack starts as 1, 3, 2, 4, 5 and not in the order of the calls: 3 goes directly
        // above its owner 1 and so below 2. The case of the unknown window shows this order, as
        // raising 9 changes nothing and returns an empty list.
        stack.Add(1, K::Normal, 0, false);
        stack.Add(2, K::Normal, 0, false);
        stack.Add(3, K::Normal, 1, false);
        stack.Add(4, K::Normal, 0, true);
        stack.Add(5, K::Popup, 0, false);
        c.Before(stack);
        // Raise comes first, because the order compared next is the one it leaves behind.
        EXPECT_EQ(stack.Raise(c.Raised), c.Returned) << c.Name;
        EXPECT_EQ(stack.Order(), c.Order) << c.Name;
    }
}

}  // namespace
