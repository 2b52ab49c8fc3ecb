/*
 * Replaces the message box handler with Show, which records the request, runs the test's hook and
 * then takes the next answer from the queue.
 */
#include "tests/support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>

TScriptedMessageBox::TScriptedMessageBox()
    : previous_(SetMessageBoxHandler([this](const TMessageBoxRequest& Request) { return Show(Request); }))
{
}

TScriptedMessageBox::~TScriptedMessageBox()
{
    SetMessageBoxHandler(previous_);
}

Integer TScriptedMessageBox::Show(const TMessageBoxRequest& Request)
{
    boxes_.push_back({Request.Text, Request.Caption, Request.Flags, Request.Buttons});
    // Runs before the queue is looked at, so the hook can still script the answer to this very
    // box.
    if (WhileShown) WhileShown(boxes_.back());
    if (answers_.empty()) return Request.DefaultAnswer;
    const Integer answer = answers_.front();
    answers_.pop_front();
    // The failure does not stop the call: the wrong answer is still returned.
    if (std::find(Request.Buttons.begin(), Request.Buttons.end(), answer) == Request.Buttons.end())
        ADD_FAILURE() << "scripted answer " << answer << " is no button of the box \"" << Request.Text << "\"";
    return answer;
}
