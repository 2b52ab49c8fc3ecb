/*
 * Lets a component on a form end a program that finds itself to be a second copy. The constructor
 * admits one live component at a time, counted in liveInstances. Loaded does the work once the
 * published properties are set: it tests for a second copy, acts by Mode and then asks the
 * application to terminate. Activate keeps the first copy's answer for FirstAnswered.
 */
#include "controls/foundation/ZvOneInstance.h"

#include "controls/foundation/ZvApplication.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace {

Integer liveInstances = 0;

const TPublished<TZvOneInstance> published = TPublished<TZvOneInstance>()
                                                 .Property("About", &TZvOneInstance::About)
                                                 .Property("Enabled", &TZvOneInstance::Enabled)
                                                 .Default(true)
                                                 .Property("Mode", &TZvOneInstance::Mode)
                                                 .Default(oiActivateOnly)
                                                 .Property("OnCustom", &TZvOneInstance::OnCustom);

}  // namespace

TZvOneInstance::TZvOneInstance(TComponent* AOwner) : TZvCustomComponent(AOwner)
{
    const AnsiString name = ClassName();
    if (!dynamic_cast<TForm*>(AOwner)) throw EZvOneInstError(AnsiString(SZvInvalidOwner) + ":\r" + name);
    if (liveInstances > 0) throw EZvOneInstError(name + ":\rAlready one " + name + " control in this project!");
    // Counted last, because a constructor that throws gets no destructor call, so an earlier
    // increment would never be taken back.
    ++liveInstances;
}

TZvOneInstance::~TZvOneInstance()
{
    --liveInstances;
}

void TZvOneInstance::Activate()
{
    firstAnswered_ = ActivateApplicationWindow();
}

void TZvOneInstance::Loaded()
{
    TZvCustomComponent::Loaded();
    if (!Enabled || ComponentState().Contains(csDesigning) || !ZvApplication()->SecondInstance) return;
    switch (Mode) {
    case oiActivateOnly:
        Activate();
        break;
    case oiDefaultMessage: {
        const AnsiString title = Application ? Application->Title() : AnsiString();
        ShowMessageBox("\"" + title + "\" " + SZvAlreadyStarted, title, MB_OK | MB_ICONINFORMATION);
        Activate();
        break;
    }
    case oiCustom:
        if (OnCustom) {
            OnCustom(this);
        } else {
            Activate();
        }
        break;
    }
    // Reached from every mode: an OnCustom handler replaces the message and the activation, not
    // the ending of the program.
    endedProgram_ = true;
    if (Application) Application->Terminate();
}
