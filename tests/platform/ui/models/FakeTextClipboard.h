#pragma once
// A clipboard that holds text in memory, for the model tests.

#include "platform/ui/models/TextClipboard.h"

class TFakeTextClipboard : public ITextClipboard {
public:
    bool HasText() const override { return hasText_; }
    AnsiString Text() const override { return text_; }
    void SetText(const AnsiString& Text) override
    {
        text_ = Text;
        hasText_ = true;
    }

private:
    AnsiString text_;
    bool hasText_ = false;
};
