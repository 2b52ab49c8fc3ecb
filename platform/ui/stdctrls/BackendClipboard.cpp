/*
 * Passes each clipboard call straight on to the backend, through one shared object that is made on
 * first use and keeps no text itself.
 */
#include "platform/ui/stdctrls/BackendClipboard.h"

#include "platform/ui/Backend.h"

namespace {

class TBackendTextClipboard : public ITextClipboard {
public:
    bool HasText() const override { return Backend().HasClipboardText(); }
    AnsiString Text() const override { return Backend().ClipboardText(); }
    void SetText(const AnsiString& Text) override { Backend().SetClipboardText(Text); }
};

}  // namespace

ITextClipboard& BackendTextClipboard()
{
    static TBackendTextClipboard clipboard;
    return clipboard;
}
