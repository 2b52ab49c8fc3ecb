/*
 * Replays strings of one-letter events against the drop-down state without a window, and checks
 * where a popup is placed beside its edit.
 */
#include "controls/edits/ZvDropDownState.h"

#include <gtest/gtest.h>

namespace {

// Runs one event and applies its action the way the edit does.
TZvDropDownAction Apply(TZvDropDownState& State, char Event)
{
    TZvDropDownAction action = daNone;
    // Closing with true makes the state swallow the next button press after a cancel: BPB gives
    // oc-. With false the next press opens at once, as in BEB.
    bool remember = true;
    switch (Event) {
    case 'B': action = State.Toggle(true); break;   // the button
    case 'N': action = State.Toggle(false); break;  // the button, drop-down not allowed
    case 'E': action = State.KeyChar(27), remember = false; break;
    case 'C': action = State.KeyChar(3), remember = false; break;
    case 'R': action = State.KeyChar(13); break;
    case 'F': action = State.FocusLost(), remember = false; break;
    case 'P': action = State.Cancel(); break;       // a press on the edit
    }
    // The state only proposes an action; it has to be told through Opened or Closed that it was
    // carried out.
    if (action == daOpen) State.Opened();
    else if (action != daNone) State.Closed(action, remember);
    return action;
}

}  // namespace

TEST(DropDownState, ClicksKeysAndFocus)
{
    struct Case {
        const char* Events;
        const char* Actions;  // o open, c cancel, a accept, - nothing
    } cases[] = {
        {"BB", "oc"},  {"BBB", "oc-"},  {"BBBB", "oc-o"}, {"N", "-"},    {"BNB", "o-c"}, {"BE", "oc"},
        {"BEB", "oco"}, {"BCB", "oco"}, {"BRB", "oao"},   {"BFB", "oco"}, {"BPB", "oc-"}, {"R", "-"},
    };
    for (const Case& c : cases) {
        TZvDropDownState state;
        std::string actions;
        // The action value indexes the letters, so this relies on the order none, open, cancel,
        // accept.
        for (const char* e = c.Events; *e; ++e) actions += "-oca"[Apply(state, *e)];
        EXPECT_EQ(actions, c.Actions) << c.Events;
    }
}

TEST(DropDownState, PopupGoesAboveAtTheScreenBottom)
{
    const TRect screen{0, 0, 800, 600};
    EXPECT_EQ(ZvDropDownPosition(TRect{10, 100, 110, 121}, 200, screen, false), (TPoint{10, 120}));
    // Below the edit the popup would end at 520 + 200 = 720, past 600, so it goes above.
    EXPECT_EQ(ZvDropDownPosition(TRect{10, 500, 110, 521}, 200, screen, false), (TPoint{10, 299}));
    EXPECT_EQ(ZvDropDownPosition(TRect{10, 500, 110, 521}, 200, screen, true), (TPoint{10, 300}));
    EXPECT_EQ(ZvDropDownPosition(TRect{10, 500, 110, 521}, 200, TRect{0, 0, 800, 800}, false), (TPoint{10, 520}));
}
