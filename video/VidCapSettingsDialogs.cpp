// The dialogs of the settings that are kept and read back: buffer file, capture settings, preview rate,
// advanced capture settings, audio, and the panel's information.

#include "platform/rtl/Numbers.h"
#include "platform/ui/stdctrls/FileDialogs.h"
#include "platform/ui/stdctrls/Panels.h"
#include "video/Logo.h"
#include "video/SettingsDialog.h"
#include "video/VidCap.h"
#include "video/VidCapDialogs.h"

#include <filesystem>

namespace {

// An edit of whole numbers: other text is replaced by the last valid number.
class TNumberEdit {
public:
    // The text is set before the handler, so filling the edit does not run Check. The handler
    // keeps a pointer to this object, which therefore must not be copied or moved elsewhere while
    // the edit is in use; as a member of its dialog it stays put.
    TNumberEdit(TEdit* Edit, Integer Value) : edit_(Edit), value_(Value)
    {
        edit_->SetText(IntToStr(Value));
        edit_->OnChange = TNotifyEvent::Bind([this](TObject*) { Check(); });
    }
    Integer Value() const { return value_; }
    TEdit* Edit() const { return edit_; }

private:
    // An empty edit is tolerated so that the user can clear it and type anew, and Value still
    // gives the last number. With 100 stored, typing "100x" puts back "100", while clearing the
    // edit leaves Value at 100. Putting the text back may trigger OnChange again, but it is then
    // valid and the chain ends.
    void Check()
    {
        Integer value;
        if (TryStrToInt(edit_->Text(), value)) {
            value_ = value;
        } else if (!edit_->Text().empty()) {
            edit_->SetText(IntToStr(value_));
        }
    }
    TEdit* edit_;
    Integer value_;
};

class TBufferFileDialog : public TSettingsDialog {
public:
    // The size edit is created empty because TNumberEdit fills it.
    explicit TBufferFileDialog(TVidCapParameter& p)
        : TSettingsDialog("Set Bufferfile", 2), File(AddEdit(0, "File:", p.BufferFile())),
          Size(AddEdit(1, "Size (in Mb):", ""), p.BufferFileSize_Mb())
    {
        File->SetWidth(170);
        auto* browse = Add<TButton>(0, 325, 25);
        browse->SetCaption("...");
        browse->OnClick = TNotifyEvent::Bind([this](TObject*) { Browse(); });
    }
    void Apply(TVidCapParameter& p)
    {
        p.SetBufferFile(File->Text());
        p.SetBufferFileSize_Mb(Size.Value());
    }

    TEdit* File;
    TNumberEdit Size;

private:
    // Starts in the folder of the file now in the edit; a bare name such as "a.avi" has no parent
    // path and gives an empty start folder. The choice goes into the edit only and reaches the
    // settings through Apply.
    void Browse()
    {
        TSaveDialog dialog(this);
        dialog.SetDefaultExt("avi");
        dialog.SetInitialDir(std::filesystem::path(File->Text()).parent_path().string());
        if (dialog.Execute()) File->SetText(dialog.FileName());
    }
};

// Two groups: the time limit with its box, and the capture rate; the driver buttons below.
class TCaptureSettingsDialog : public TSettingsDialog {
public:
    // The groups are created first because they are passed to Place for the controls inside them.
    // Members are initialised in the order of their declaration, so the groups must also stay
    // declared ahead of those controls.
    TCaptureSettingsDialog(TVidCap& Panel)
        : TSettingsDialog("Capture Settings", 6), TimeLimit(AddGroup(4, 76, "Time Limit")),
          CaptureRate(AddGroup(86, 54, "Capture Rate")),
          Enabled(Place<TCheckBox>(TimeLimit, 10, 18, 200)),
          SecondsLabel(Place<TLabel>(TimeLimit, 28, 50, 110)), Seconds(Place<TEdit>(TimeLimit, 142, 46, 190)),
          RateLabel(Place<TLabel>(CaptureRate, 10, 26, 130)), Rate(Place<TEdit>(CaptureRate, 142, 22, 190)),
          panel_(Panel)
    {
        const TVidCapParameter& p = *Panel.Parameter();
        Enabled->SetCaption("Enable Time Limit");
        Enabled->SetChecked(p.TimeLimitEnabled());
        SecondsLabel->SetCaption("Seconds");
        Seconds->SetText(IntToStr(p.TimeLimit()));
        RateLabel->SetCaption("Frames/Second");
        Rate->SetText(IntToStr(p.CaptureRate_fps()));
        Enabled->OnClick = TNotifyEvent::Bind([this](TObject*) { FollowTimeLimit(); });
        // The box was ticked before its handler was attached, so the first state is set by hand.
        FollowTimeLimit();
        // These buttons act on the panel at once, not through Apply, so cancelling this dialog
        // does not take back what was done in them.
        AddDriverButton("Format...", 8, [this] { panel_.Parameter()->SetDlgFormat(true); });
        AddDriverButton("Compression...", 120, [this] { panel_.Parameter()->SetDlgCompression(true); });
        AddDriverButton("Audio...", 232, [this] { ShowAudioParameterDialog(panel_); });
    }
    // Seconds that are no number keep the present limit, while such a rate is passed on as 0. The
    // seconds are stored even with the limit off, so they are there when it is turned on again.
    void Apply(TVidCapParameter& p)
    {
        p.SetTimeLimit(StrToIntDef(Seconds->Text(), p.TimeLimit()));
        p.SetCaptureRate_fps(StrToIntDef(Rate->Text(), 0));
        p.SetTimeLimitEnabled(Enabled->Checked());
    }

    TGroupBox* TimeLimit;
    TGroupBox* CaptureRate;
    TCheckBox* Enabled;
    TLabel* SecondsLabel;
    TEdit* Seconds;
    TLabel* RateLabel;
    TEdit* Rate;

private:
    // The dialog owns the group and frees it. The tops are given by hand: the first group covers 4
    // to 80, the second 86 to 140, and the buttons follow in row 5.
    TGroupBox* AddGroup(Integer Top, Integer Height, const AnsiString& Caption)
    {
        auto* group = new TGroupBox(this);
        group->SetParent(this);
        group->SetBounds(8, Top, 344, Height);
        group->SetCaption(Caption);
        return group;
    }
    // The seconds only with the limit on; their label greyed without it.
    void FollowTimeLimit()
    {
        Seconds->SetEnabled(Enabled->Checked());
        SecondsLabel->SetEnabled(Enabled->Checked());
    }
    void AddDriverButton(const AnsiString& Caption, Integer Left, std::function<void()> Open)
    {
        auto* button = Add<TButton>(5, Left, 105);
        button->SetCaption(Caption);
        // Open is copied into the handler, since the parameter is gone by the time of a click.
        // Afterwards this dialog is raised again over whatever Open left in front.
        button->OnClick = TNotifyEvent::Bind([this, Open](TObject*) {
            Open();
            BringToFront();
        });
    }
    TVidCap& panel_;
};

// Frames per second and milliseconds per frame kept in step.
class TPreviewRateDialog : public TSettingsDialog {
public:
    explicit TPreviewRateDialog(Integer mspf)
        : TSettingsDialog("Preview Rate", 2), Fps(AddEdit(0, "Frames/Second", "")), Mspf(AddEdit(1, "Milliseconds/Frame", "")),
          mspf_(mspf)
    {
        // Filled before the handlers are attached.
        Refill();
        Fps->OnChange = TNotifyEvent::Bind([this](TObject*) { Changed(Fps, Mspf); });
        Mspf->OnChange = TNotifyEvent::Bind([this](TObject*) { Changed(Mspf, Fps); });
    }
    Integer MillisecondsPerFrame() const { return mspf_; }

    TEdit* Fps;
    TEdit* Mspf;

private:
    // Works for both edits, as the conversion is the same each way. Typing 30 frames stores 1000 /
    // 30 = 33 ms and shows 33; typing 40 ms stores 40 and shows 25 frames. A number outside 1 to
    // 1000, or other text, restores both edits from mspf_. An empty edit is left alone and mspf_
    // keeps its value.
    void Changed(TEdit* from, TEdit* other)
    {
        if (refilling_ || from->Text().empty()) return;
        Integer value;
        if (TryStrToInt(from->Text(), value) && value >= 1 && value <= 1000) {
            mspf_ = from == Mspf ? value : 1000 / value;
            // SetText fires the other edit's OnChange, which would convert back and lose
            // precision: 30 frames give 33 ms, and 300 frames give 3 ms, which would return as
            // 333.
            refilling_ = true;
            other->SetText(IntToStr(1000 / value));
            refilling_ = false;
        } else {
            Refill();
        }
    }
    void Refill()
    {
        refilling_ = true;
        Mspf->SetText(IntToStr(mspf_));
        // Guards the division; a rate of 0 ms shows as 0 frames.
        Fps->SetText(IntToStr(mspf_ > 0 ? 1000 / mspf_ : 0));
        refilling_ = false;
    }
    Integer mspf_;
    bool refilling_ = false;
};

// A value with its "Default" box, which stands for 0.
struct TDefaultable {
    TCheckBox* Default;
    TEdit* Edit;
    // Without a ticked box the result is at least 1, because 0 is reserved for the default: "0",
    // "-5" and "abc" all give 1.
    Integer Value() const
    {
        if (Default && Default->Checked()) return 0;
        Integer value;
        return TryStrToInt(Edit->Text(), value) && value > 0 ? value : 1;
    }
};

class TAdvancedDialog : public TSettingsDialog {
public:
    explicit TAdvancedDialog(TVidCapParameter& p) : TSettingsDialog("Advanced Capture Settings", 6)
    {
        // An index size of 34952 is shown like 0, with the box ticked, and confirming then stores
        // 0.
        Index = Row(0, "Index Size", p.IndexSize() == 34952 ? 0 : p.IndexSize(), "Default");
        AudioBuffer = Row(1, "Audio Buffer Size", p.AudioBufferSize(), "Default");
        AudioBuffers = Row(2, "Audio Buffers", p.NumAudioRequested(), "Default");
        Granularity = Row(3, "Granularity", p.ChunkGranularity(), "Sector Size");
        VideoBuffers = Row(4, "Video Buffers", p.NumVideoRequested(), "Default");
        // Has no box, so the null Default makes Value skip the test and 0 cannot be entered.
        Error = {nullptr, AddEdit(5, "%Error", IntToStr(p.PercentDropForError()))};
    }
    void Apply(TVidCapParameter& p)
    {
        p.SetIndexSize(Index.Value());
        p.SetAudioBufferSize(AudioBuffer.Value());
        p.SetNumAudioRequested(AudioBuffers.Value());
        p.SetChunkGranularity(Granularity.Value());
        p.SetNumVideoRequested(VideoBuffers.Value());
        p.SetPercentDropForError(Error.Value());
    }

    TDefaultable Index, AudioBuffer, AudioBuffers, Granularity, VideoBuffers, Error;

private:
    TDefaultable Row(Integer row, const AnsiString& caption, Integer value, const AnsiString& box)
    {
        AddLabel(row, caption);
        TDefaultable d{Add<TCheckBox>(row, 150, 95), Add<TEdit>(row, 250, 100)};
        d.Default->SetCaption(box);
        d.Default->SetChecked(value == 0);
        d.Edit->SetText(IntToStr(value));
        d.Edit->SetEnabled(value != 0);
        TEdit* edit = d.Edit;
        TCheckBox* check = d.Default;
        // Captures the two control pointers and not d, which is a local that ends with this call.
        check->OnClick = TNotifyEvent::Bind([edit, check](TObject*) { edit->SetEnabled(!check->Checked()); });
        return d;
    }
};

// Audio has no counterpart: the values are kept; without hardware the box cannot be ticked.
class TAudioDialog : public TSettingsDialog {
public:
    explicit TAudioDialog(TVidCap& Panel) : TSettingsDialog("Audio Parameter", 5)
    {
        TVidCapAudioParameter& a = *Panel.AudioParameter();
        Hardware = AddLabel(0, !Panel.Connected() ? "Not Connected"
                               : a.AudioHardware() ? "Audio Hardware Found"
                                                   : "Audio Hardware Not Found");
        if (Panel.Connected() && !a.AudioHardware()) Hardware->Font()->SetColor(clRed);
        Capture = AddCheck(1, 8, "Audio Capture", a.AudioCapEnabled() && a.AudioHardware());
        Capture->SetEnabled(a.AudioHardware());
        Width = AddList(2, "Sample Width");
        Frequency = AddList(3, "Sample Frequency");
        Channels = AddList(4, "Channels");
        // The entries must follow the order of the enumerations, because the enumeration value is
        // used as the list index here and Apply casts the index back: entry 2, "11.025 kHz", is
        // f11025Hz.
        Fill(Width, {"Default", "8 bit", "16 bit"}, a.SplWidth());
        Fill(Frequency, {"Default", "8 kHz", "11.025 kHz", "22.050 kHz", "44.100 kHz"}, a.SplFrequ());
        Fill(Channels, {"Default", "Mono", "Stereo"}, a.Channels());
        Capture->OnClick = TNotifyEvent::Bind([this](TObject*) { Follow(); });
        Follow();
    }
    void Apply(TVidCapAudioParameter& a)
    {
        a.SetAudioCapEnabled(Capture->Checked());
        a.SetSplWidth(TVidCapSplWidth(Width->ItemIndex()));
        a.SetSplFrequ(TVidCapSplFrequ(Frequency->ItemIndex()));
        a.SetChannels(TVidCapChannels(Channels->ItemIndex()));
    }

    TLabel* Hardware;
    TCheckBox* Capture;
    TComboBox *Width, *Frequency, *Channels;

private:
    static void Fill(TComboBox* list, std::initializer_list<const char*> entries, Integer index)
    {
        for (const char* entry : entries) list->Items()->Add(entry);
        list->SetItemIndex(index);
    }
    void Follow()
    {
        for (TComboBox* list : {Width, Frequency, Channels}) list->SetEnabled(Capture->Checked());
    }
};

class TLogoView : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override { DrawLogo(Canvas(), Width() + 2, Height() + 2); }
};

// The panel's information lines over the logo on black.
class TAboutDialog : public TSettingsDialog {
public:
    explicit TAboutDialog(TVidCap& Panel) : TSettingsDialog("About", 5, false)
    {
        SetColor(clBlack);
        Add<TLogoView>(2, 100, 160)->SetHeight(70);
        for (const AnsiString& line : {Panel.AboutAuthor(), Panel.AboutVersion()}) {
            // The two lines take rows 0 and 1, above the logo in row 2.
            TLabel* label = AddLabel(lines_++, line);
            label->SetWidth(340);
            label->Font()->SetColor(clWhite);
        }
    }

private:
    Integer lines_ = 0;
};

// Anything but OK counts as cancelled, and the callers then leave the settings untouched.
template <class D>
bool Confirmed(D& dialog)
{
    return dialog.ShowModal() == mrOk;
}

}  // namespace

void ShowBufferFileDialog(TVidCap& Panel)
{
    TBufferFileDialog dialog(*Panel.Parameter());
    if (Confirmed(dialog)) dialog.Apply(*Panel.Parameter());
}

void ShowCaptureSettingsDialog(TVidCap& Panel)
{
    TCaptureSettingsDialog dialog(Panel);
    if (Confirmed(dialog)) dialog.Apply(*Panel.Parameter());
}

void ShowPreviewRateDialog(TVidCap& Panel)
{
    TPreviewRateDialog dialog(Panel.Parameter()->PreviewRate_mspf());
    if (Confirmed(dialog)) Panel.Parameter()->SetPreviewRate_mspf(dialog.MillisecondsPerFrame());
}

void ShowAdvancedCaptureSettingsDialog(TVidCap& Panel)
{
    TAdvancedDialog dialog(*Panel.Parameter());
    if (Confirmed(dialog)) dialog.Apply(*Panel.Parameter());
}

// Also reached from the capture settings dialog, in which case it runs on top of that one and
// stores its own values when confirmed.
void ShowAudioParameterDialog(TVidCap& Panel)
{
    TAudioDialog dialog(Panel);
    if (Confirmed(dialog)) dialog.Apply(*Panel.AudioParameter());
}

void ShowAboutDialog(TVidCap& Panel)
{
    TAboutDialog dialog(Panel);
    dialog.ShowModal();
}
