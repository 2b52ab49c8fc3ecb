#pragma once
// A stand-in for the message boxes while it exists: it records every box (text, caption, flags, buttons)
// and answers from a script instead of showing a window.

#include "platform/ui/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

class TScriptedMessageBox {
public:
    struct TBox {
        AnsiString Text;
        AnsiString Caption;
        Integer Flags = 0;
        std::vector<Integer> Buttons;
    };

    TScriptedMessageBox();
    ~TScriptedMessageBox();
    TScriptedMessageBox(const TScriptedMessageBox&) = delete;
    TScriptedMessageBox& operator=(const TScriptedMessageBox&) = delete;

    // The answers of the next boxes, in order. A box without a scripted answer gets its default button;
    // a scripted answer that is none of the box's buttons fails the test.
    void Answer(Integer Answer) { answers_.push_back(Answer); }
    const std::vector<TBox>& Boxes() const { return boxes_; }
    // Runs while a box is up (before it is answered), as a handler could while a real box waits.
    std::function<void(const TBox& Box)> WhileShown;

private:
    Integer Show(const TMessageBoxRequest& Request);

    TMessageBoxHandler previous_;
    std::deque<Integer> answers_;
    std::vector<TBox> boxes_;
};
