/*
 * Sets up the shared application object and carries its notices to forms, timers and other copies
 * of the program. The constructor creates the settings store and the timer pool, works out the log
 * file name and then tries to become the first copy. A second copy sends a text request, which
 * reaches the first one through descriptors watched by the event loop and ends in InstanceRequest.
 * The event loop must therefore outlive this object, whose destructor takes the descriptors off
 * it.
 */
#include "controls/foundation/ZvApplication.h"

#include "controls/foundation/ZvStrings.h"
#include "platform/os/SingleInstance.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"

#include <algorithm>

namespace {

constexpr const char* ActivateRequest = "activate";
// A first copy whose loop runs answers at once; a busy start or a loaded machine still fits in this.
constexpr Integer ActivateTimeoutMs = 2000;

// Goes depth first, so the children get the message before their parent. A child without a window
// handle is passed over together with everything inside it.
void SendThemeChanged(TWinControl* control)
{
    for (Integer i = 0; i < control->ControlCount(); ++i) {
        if (auto* child = dynamic_cast<TWinControl*>(control->Controls(i)); child && child->HandleAllocated()) {
            SendThemeChanged(child);
        }
    }
    control->Perform(WM_THEMECHANGED);
}

}  // namespace

TZvApplication::TZvApplication()
    : TComponent(nullptr), iniCtrl_(std::make_unique<TZvIniCtrl>(nullptr)),
      timerPool_(std::make_unique<TZvTimerPool>(nullptr))
{
    timerPool_->IncludeState(csLoading);
    timerPool_->SetMinInterval(50);
    timerPool_->ExcludeState(csLoading);
    SetLogFile(AnsiString());
    StartSingleInstance();
}

TZvApplication::~TZvApplication()
{
    // Must happen before instance_ is freed, which follows this body; otherwise the loop would
    // keep callbacks into a dead object.
    for (const int descriptor : instanceWatched_) EventLoop().UnwatchDescriptor(descriptor);
}

AnsiString TZvApplication::InstanceName()
{
    // The folder is dropped, so two programs with the same file name in different folders count as
    // copies of each other.
    return UpperCase(ExtractFileName(GetProgramFileName()));
}

void TZvApplication::StartSingleInstance()
{
    try {
        instance_ = std::make_unique<TSingleInstance>(ExcludeTrailingPathDelimiter(GetHandOverFolder()), InstanceName());
    } catch (const EFCreateError&) {
        // instance_ stays null and SecondInstance false. WatchInstance must not run in this case,
        // since it uses instance_ unchecked.
        return;  // no private folder: every copy runs on its own
    }
    SecondInstance = instance_->HeldElsewhere();
    WatchInstance();
}

void TZvApplication::WatchInstance()
{
    const std::vector<int> open = instance_->Descriptors();
    const auto has = [](const std::vector<int>& List, int Descriptor) {
        return std::find(List.begin(), List.end(), Descriptor) != List.end();
    };
    // Compares the old list with the open one and touches just the differences: with 5 and 7
    // watched and 5 and 9 open, 7 is dropped, 9 is added and 5 stays as it is.
    for (const int descriptor : instanceWatched_)
        if (!has(open, descriptor)) EventLoop().UnwatchDescriptor(descriptor);
    for (const int descriptor : open) {
        if (!has(instanceWatched_, descriptor))
            EventLoop().WatchDescriptor(descriptor, TDescriptorEvent(this, &TZvApplication::InstanceRequest),
                                        TDescriptorEvent());
    }
    instanceWatched_ = open;
}

// Reads what is there without waiting; a request still coming in is read when more of it arrives.
void TZvApplication::InstanceRequest(int)
{
    const std::vector<AnsiString> requests = instance_->ReadRequests();
    // Reading may change which descriptors are open, so the watch list is brought up to date
    // before the requests are acted on.
    WatchInstance();
    for (const AnsiString& request : requests) {
        // A request that arrives before there is a main form is dropped, not kept for later.
        if (request != ActivateRequest || !::Application || !::Application->MainForm()) continue;
        // The main window, and over it the window the user worked in (a dialog, say).
        TCustomForm* active = Screen ? Screen->ActiveCustomForm() : nullptr;
        // The main window goes first, so that a dialog raised after it ends up on top.
        ForceForegroundWindow(::Application->MainForm()->Handle());
        if (active && active != ::Application->MainForm() && active->Showing()) ForceForegroundWindow(active->Handle());
    }
}

bool ActivateApplicationWindow()
{
    if (!ZvApplication()->SecondInstance) return false;
    // Waits for up to ActivateTimeoutMs. True means that the request got through; it does not tell
    // whether the window really came to the front.
    return TSingleInstance::SendRequest(ExcludeTrailingPathDelimiter(GetHandOverFolder()),
                                        TZvApplication::InstanceName(), ActivateRequest, ActivateTimeoutMs);
}

bool ForceForegroundWindow(HWND Wnd)
{
    if (!IsWindow(Wnd)) return false;
    if (IsIconic(Wnd)) ShowWindow(Wnd, SW_RESTORE);
    if (GetForegroundWindow() != Wnd) {
        BringWindowToTop(Wnd);
        SetForegroundWindow(Wnd);
    }
    // Asked afresh, because the system may refuse SetForegroundWindow.
    return GetForegroundWindow() == Wnd;
}

bool TZvApplication::UseThemes() const
{
    return false;  // the platform reports no visual style
}

void TZvApplication::SetThemeMode(Integer Value)
{
    if (Value == themeMode_) return;
    // Stored before the notice goes out, so that a control handling the message already reads the
    // new mode.
    themeMode_ = Value;
    NotifyThemeChange();
}

void TZvApplication::NotifyThemeChange()
{
    if (!Screen) return;
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        // Hidden forms get this message too; the messages to the controls inside go to visible
        // forms alone. The record for Broadcast is built anew for each form, so a result left by
        // one form's controls does not carry over to the next.
        form->Perform(CM_ZvThemeChanged);
        if (!form->Visible()) continue;
        TMessage message{CM_ZvThemeChanged, 0, 0, 0};
        form->Broadcast(message);
        SendThemeChanged(form);
    }
}

void TZvApplication::SetKeyState(Byte Value)
{
    if (Value == keyState_) return;
    keyState_ = Value;
    if (OnKeyStateChange) OnKeyStateChange(this);
}

void TZvApplication::SetLogFile(const AnsiString& Name)
{
    AnsiString name = Name.empty() ? ChangeFileExt(GetProgramFileName(), ".LOG") : Name;
    if (ExtractFileExt(name).empty()) name += ".LOG";
    // With a prefix other than ppFixed, a folder in Name is lost: "data/trace" becomes "trace.LOG"
    // in the prefix folder. LogPrefix is read here, so changing it later has no effect until
    // SetLogFile is called again.
    if (LogPrefix != ppFixed) name = PathPrefixFolder(LogPrefix, true) + ExtractFileName(name);
    logFile_ = name;
}

AnsiString TZvApplication::RegistryPath() const
{
    AnsiString path = "Software\\";
    if (!RegistryCompany.empty()) path += AddBackslash(RegistryCompany);
    const AnsiString title = ::Application ? ::Application->Title() : AnsiString();
    path += AddBackslash(title.empty() ? GetProgramFileName() : title);
    if (!RegistryProduct.empty()) path += AddBackslash(RegistryProduct);
    return path;
}

TBitmap* TZvApplication::PatternBitmap(TColor Color)
{
    if (!pattern_) {
        pattern_ = std::make_unique<TBitmap>();
        pattern_->SetSize(8, 8);
        pattern_->Canvas()->Brush()->SetColor(clWhite);
        pattern_->Canvas()->FillRect(Rect(0, 0, 8, 8));
    }
    // One bitmap serves all callers and stays owned by this object: asking for another colour also
    // repaints it for those who hold the earlier pointer. The white cells are left alone, so just
    // the odd ones need repainting.
    if (patternColor_ != Color) {
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 8; ++x)
                if ((x + y) % 2 == 1) pattern_->Canvas()->SetPixels(x, y, Color);
        patternColor_ = Color;
    }
    return pattern_.get();
}

Word TZvApplication::AddTimer(Word Interval, const TNotifyEvent& Callback, TZvTimer* Timer)
{
    // Takes the lowest free slot, so an identifier may come back after RemoveTimer. Slots start at
    // 1, giving 0xFD01 to 0xFDFA. A slot is marked after the pool has accepted the item, so a
    // refusal leaves it free.
    for (Integer n = 1; n <= TimerSlots; ++n) {
        if (slots_[static_cast<size_t>(n)]) continue;
        const Word id = static_cast<Word>(TimerIdBase + n);
        try {
            timerPool_->AddItem(id, Interval, Callback, nullptr);
        } catch (const Exception&) {
            return 0;
        }
        slots_[static_cast<size_t>(n)] = true;
        return id;
    }
    return 0;
}

void TZvApplication::RemoveTimer(Word Identifier)
{
    // Lets the 0 of a failed AddTimer pass without effect and keeps the slot index within 1 to
    // 250.
    if (Identifier <= TimerIdBase || Identifier > TimerIdBase + TimerSlots) return;
    timerPool_->RemoveItem(Identifier);
    slots_[Identifier - TimerIdBase] = false;
}

TZvTimerItem* TZvApplication::GetTimerItem(Word Identifier) const
{
    return timerPool_->ItemByIdent(Identifier);
}

TZvApplication* ZvApplication()
{
    EventLoop();  // made first, so it goes after the application object
    // The constructor must not call ZvApplication(), even indirectly, because re-entering the
    // initialisation of a function's static is undefined.
    static const std::unique_ptr<TZvApplication> application = std::make_unique<TZvApplication>();
    return application.get();
}
