// The dialog windows: format, source and driver choice.

#include "platform/ui/stdctrls/ScrollBar.h"
#include "video/SettingsDialog.h"
#include "video/FrameConvert.h"
#include "video/VidCap.h"
#include "video/VidCapDialogs.h"

#include <memory>

namespace {

AnsiString SizeText(const TCaptureFrameSize& size) { return std::to_string(size.Width) + " x " + std::to_string(size.Height); }
AnsiString RateText(const TCaptureInterval& interval)
{
    // The interval is seconds per frame as a fraction, turned over and rounded down: 1/30 shows 30
    // and 1001/30000 shows 29. A zero numerator shows "-" instead of dividing by zero.
    return interval.Numerator ? std::to_string(interval.Denominator / interval.Numerator) + " frames/s" : "-";
}

// The camera's convertible formats, their sizes and frame rates.
class TFormatDialog : public TSettingsDialog {
public:
    explicit TFormatDialog(TVidCap& Panel) : TSettingsDialog("Video Format", 3), panel_(Panel)
    {
        // Formats that cannot be converted are left out here, so a list position is an index into
        // formats_, not into the device's own list.
        for (const TCaptureFormat& format : Panel.Device()->Formats())
            if (CanConvertFrames(format.FourCC)) formats_.push_back(format);
        Format = AddList(0, "Format:");
        Size = AddList(1, "Size:");
        Rate = AddList(2, "Frame rate:");
        for (const TCaptureFormat& format : formats_) Format->Items()->Add(format.Description);
        const TCaptureMode mode = Panel.Device()->Mode();
        const auto current = std::find_if(formats_.begin(), formats_.end(), [&](auto& f) { return f.FourCC == mode.FourCC; });
        // Falls back to the first format when the current one is not convertible and so not
        // listed.
        Format->SetItemIndex(current == formats_.end() ? 0 : Integer(current - formats_.begin()));
        // The device's mode is passed in so that its size and rate are preselected.
        FillSizes(mode);
        // Bound after the lists are first filled, so setting up the dialog triggers neither
        // handler. A later change passes an empty mode, since the current size and rate say
        // nothing about another format.
        Format->OnChange = TNotifyEvent::Bind([this](TObject*) { FillSizes({}); });
        Size->OnChange = TNotifyEvent::Bind([this](TObject*) { FillRates({}); });
    }

    void Apply()
    {
        // With no format or size selected there is nothing to index, and the mode stays as it is.
        if (Format->ItemIndex() < 0 || Size->ItemIndex() < 0) return;
        const TCaptureFormat& format = formats_[size_t(Format->ItemIndex())];
        const TCaptureFrameSize& size = format.Sizes[size_t(Size->ItemIndex())];
        TCaptureMode mode{format.FourCC, size.Width, size.Height, {}, 0};
        // A size without listed intervals has no rate selected; the interval then stays empty and
        // the choice is left to the device.
        if (Rate->ItemIndex() >= 0) mode.Interval = size.Intervals[size_t(Rate->ItemIndex())];
        // Restarts the stream; the device may still answer with another mode than the one chosen
        // here.
        panel_.ChangeMode(mode);
    }

    TComboBox *Format, *Size, *Rate;

private:
    // Null when nothing is selected. The pointer stays valid because formats_ no longer changes
    // after construction.
    const TCaptureFormat* Chosen() const
    {
        return Format->ItemIndex() < 0 ? nullptr : &formats_[size_t(Format->ItemIndex())];
    }
    // Each list depends on the one before it, so filling the sizes ends by filling the rates for
    // the selected size.
    void FillSizes(const TCaptureMode& mode)
    {
        Size->Items()->Clear();
        const TCaptureFormat* format = Chosen();
        if (!format) return;
        // The first size is selected unless one matches the given mode in both width and height.
        Integer index = 0;
        for (size_t i = 0; i < format->Sizes.size(); ++i) {
            Size->Items()->Add(SizeText(format->Sizes[i]));
            if (format->Sizes[i].Width == mode.Width && format->Sizes[i].Height == mode.Height) index = Integer(i);
        }
        Size->SetItemIndex(index);
        FillRates(mode);
    }
    void FillRates(const TCaptureMode& mode)
    {
        Rate->Items()->Clear();
        const TCaptureFormat* format = Chosen();
        if (!format || Size->ItemIndex() < 0) return;
        Integer index = 0;
        const auto& intervals = format->Sizes[size_t(Size->ItemIndex())].Intervals;
        for (size_t i = 0; i < intervals.size(); ++i) {
            Rate->Items()->Add(RateText(intervals[i]));
            if (intervals[i] == mode.Interval) index = Integer(i);
        }
        // With no intervals nothing is selected, which is the state Apply tests for before it
        // reads one.
        Rate->SetItemIndex(intervals.empty() ? -1 : index);
    }

    TVidCap& panel_;
    std::vector<TCaptureFormat> formats_;
};

// The camera's controls and inputs; a change applies at once, Cancel puts the old values back.
class TSourceDialog : public TSettingsDialog {
public:
    explicit TSourceDialog(TVidCap& Panel)
        : TSettingsDialog("Video Source", Integer(Panel.Device()->Controls().size()) + 1), device_(*Panel.Device())
    {
        // Read before anything can be changed; together with input_ this is what Restore writes
        // back.
        controls_ = device_.Controls();
        input_ = device_.Input();
        Input = AddList(0, "Input:");
        for (const TCaptureInput& input : device_.Inputs()) Input->Items()->Add(input.Name);
        Input->SetItemIndex(Integer(input_));
        // The position in the list serves as the input number, so the entries have to stay in the
        // device's order.
        Input->OnChange = TNotifyEvent::Bind([this](TObject*) { Set([&] { device_.SetInput(Cardinal(Input->ItemIndex())); }); });
        for (size_t i = 0; i < controls_.size(); ++i) AddControl(Integer(i) + 1, controls_[i]);
    }

    // Everything changed is put back.
    void Restore()
    {
        // Writes back every active control, whether it was changed or not. Each has its own Set,
        // so one refusal does not keep the others from being restored. Inactive ones are skipped;
        // their editors were disabled.
        for (const TCaptureControl& control : controls_)
            if (!control.Inactive) Set([&] { device_.SetControl(control.Id, control.Value); });
        Set([&] { device_.SetInput(input_); });
    }

    TComboBox* Input;
    std::vector<TControl*> Editors;

private:
    template <class F>
    void Set(F Change)
    {
        try {
            Change();
        } catch (const Exception&) {
            // the camera keeps its value
        }
    }
    // Builds the editor that fits the kind of control: a check box, a list, or a scroll bar with
    // its value beside it for everything else. In all three the first value is set before the
    // handler is bound, so opening the dialog writes nothing to the camera.
    void AddControl(Integer row, const TCaptureControl& control)
    {
        AddLabel(row, control.Name);
        TControl* editor = nullptr;
        const Cardinal id = control.Id;
        switch (control.Kind) {
        case TCaptureControlKind::Boolean: {
            auto* box = Add<TCheckBox>(row, 150, 200);
            box->SetChecked(control.Value != 0);
            box->OnClick = TNotifyEvent::Bind([this, box, id](TObject*) { Set([&] { device_.SetControl(id, box->Checked()); }); });
            editor = box;
            break;
        }
        case TCaptureControlKind::Menu: {
            auto* list = Add<TComboBox>(row, 150, 200);
            list->SetStyle(csDropDownList);
            // Menu values need not be consecutive, so each position keeps its own: with entries
            // worth 1 and 3, picking the second writes 3.
            std::vector<Integer> values;
            for (const TCaptureMenuEntry& entry : control.MenuEntries) {
                list->Items()->Add(entry.Name);
                values.push_back(entry.Value);
                if (entry.Value == control.Value) list->SetItemIndex(Integer(values.size()) - 1);
            }
            // The handler takes its own copy of the values, because the local vector is gone once
            // this method returns.
            list->OnChange = TNotifyEvent::Bind([this, list, id, values](TObject*) {
                if (list->ItemIndex() >= 0) Set([&] { device_.SetControl(id, values[size_t(list->ItemIndex())]); });
            });
            editor = list;
            break;
        }
        default: {
            auto* bar = Add<TScrollBar>(row, 150, 150);
            auto* value = Add<TLabel>(row, 310, 45);
            bar->SetParams(control.Value, control.Minimum, control.Maximum);
            value->SetCaption(std::to_string(control.Value));
            bar->OnChange = TNotifyEvent::Bind([this, bar, value, id](TObject*) {
                value->SetCaption(std::to_string(bar->Position()));
                Set([&] { device_.SetControl(id, bar->Position()); });
            });
            editor = bar;
            break;
        }
        }
        // An inactive control keeps its row and shows its value but cannot be changed.
        editor->SetEnabled(!control.Inactive);
        Editors.push_back(editor);
    }

    ICaptureDevice& device_;
    std::vector<TCaptureControl> controls_;
    Cardinal input_;
};

// Chooses among the panel's driver entries. The choice is only stored and takes effect at the next
// connect.
class TDriverDialog : public TSettingsDialog {
public:
    explicit TDriverDialog(TVidCap& Panel) : TSettingsDialog("Capture Driver", 2), panel_(Panel)
    {
        Drivers = AddList(0, "Driver:");
        Version = AddLabel(1, "Version: -");
        // Empty entries are listed as well, so that a list position equals the driver index.
        for (Integer i = 0; i < TVidCap::DriverCount; ++i) Drivers->Items()->Add(Panel.DriverNames()[i]);
        Drivers->OnChange = TNotifyEvent::Bind([this](TObject*) { ShowVersion(); });
        Drivers->SetItemIndex(Panel.Driver());
        ShowVersion();
    }
    void Apply()
    {
        if (Drivers->ItemIndex() < 0) return;
        // Without this the next connect would search again and replace the choice with the first
        // driver found.
        panel_.SetAutoDriver(false);
        panel_.SetDriver(Drivers->ItemIndex());
    }

    TComboBox* Drivers;
    TLabel* Version;

private:
    void ShowVersion()
    {
        const Integer index = Drivers->ItemIndex();
        // Tests for no selection first, since a negative index must not reach the version list.
        Version->SetCaption("Version: " + (index < 0 ? AnsiString("-") : panel_.DriverVersions()[index]));
    }
    TVidCap& panel_;
};

}  // namespace

void ShowFormatDialog(TVidCap& Panel)
{
    // The lists are read from the open device, so without a connection no dialog appears.
    if (!Panel.Device()) return;
    TFormatDialog dialog(Panel);
    if (dialog.ShowModal() == mrOk) dialog.Apply();
}

void ShowSourceDialog(TVidCap& Panel)
{
    if (!Panel.Device()) return;
    TSourceDialog dialog(Panel);
    // The reverse of the format dialog: changes are already live, so OK has nothing to do, and
    // closing in any other way undoes them.
    if (dialog.ShowModal() != mrOk) dialog.Restore();
}

void ShowDriverDialog(TVidCap& Panel)
{
    // Needs no open device, since names and versions come from the panel's own lists; a driver can
    // be chosen while disconnected.
    TDriverDialog dialog(Panel);
    if (dialog.ShowModal() == mrOk) dialog.Apply();
}
