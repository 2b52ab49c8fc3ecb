#pragma once
// The single-instance component: in a second copy of the program it brings the first copy to the front and
// ends the second one.

#include "controls/foundation/ZvObject.h"
#include "platform/rtl/Exceptions.h"

ZV_ENUM(TZvOneInstanceMode, oiActivateOnly, oiDefaultMessage, oiCustom);
ZV_EXCEPTION_CLASS(EZvOneInstError, Exception);

inline constexpr const char* SZvAlreadyStarted = "was already started...";
inline constexpr const char* SZvInvalidOwner = "Invalid owner (<>TForm) or second instance on a form";

class TZvOneInstance : public TZvCustomComponent {
public:
    // Raises EZvOneInstError when the owner is no form or the program has one already.
    explicit TZvOneInstance(TComponent* AOwner);
    ~TZvOneInstance() override;

    void Loaded() override;
    // True once Loaded has found a running copy and told the program to end.
    bool EndedProgram() const { return endedProgram_; }
    // Whether the running copy took the request to come to the front (false when it did not answer).
    bool FirstAnswered() const { return firstAnswered_; }

    bool Enabled = true;
    TZvOneInstanceMode Mode = oiActivateOnly;
    TNotifyEvent OnCustom;

private:
    void Activate();
    bool endedProgram_ = false;
    bool firstAnswered_ = false;
};
