// The capture system on V4L2: the only file that speaks to the kernel's video interface.

#include "platform/os/Capture.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Repeats the call while a signal interrupts it, so callers need no EINTR case of their own. On
// failure errno is left as ioctl set it, and callers read it before anything else can change it.
int Ioctl(int fd, unsigned long request, void* arg)
{
    int result;
    do {
        result = ioctl(fd, request, arg);
    } while (result < 0 && errno == EINTR);
    return result;
}

// These codes count as the device being gone or broken. RaiseFor turns them into ECaptureLost and
// every other code into ECaptureRefused.
bool IsLoss(int error) { return error == ENODEV || error == EIO || error == ENXIO; }

[[noreturn]] void RaiseFor(int error)
{
    if (IsLoss(error)) throw ECaptureLost(SysErrorMessage(error));
    throw ECaptureRefused(SysErrorMessage(error));
}

void Check(int fd, unsigned long request, void* arg)
{
    if (Ioctl(fd, request, arg) < 0) RaiseFor(errno);
}

// Fixed-size name fields of the kernel's structures: the text ends at the first zero byte or, when
// there is none, at the end of the field.
AnsiString Text(const __u8* bytes, size_t size)
{
    const char* text = reinterpret_cast<const char*>(bytes);
    return AnsiString(text, strnlen(text, size));
}

// A card can own several device nodes. capabilities describes the card as a whole, device_caps
// only the node that was opened, and device_caps holds a value only when V4L2_CAP_DEVICE_CAPS is
// set. Without this choice a node that delivers no video could pass for a capture device.
Cardinal CaptureCaps(const v4l2_capability& cap)
{
    return (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
}

// Owns the open descriptor and the buffer mappings. There is no separate streaming flag: a filled
// maps_ is what Streaming reports, so each path that ends streaming has to empty it.
class TV4L2Device : public ICaptureDevice {
public:
    TV4L2Device(int fd, TCaptureDeviceInfo info) : fd_(fd), info_(std::move(info)) {}
    ~TV4L2Device() override
    {
        try {
            StopStreaming();
        } catch (const Exception&) {
            // a lost device has nothing left to stop
        }
        // Closed last, because StopStreaming still sends its requests through fd_.
        close(fd_);
    }

    TCaptureDeviceInfo Info() const override { return info_; }
    std::vector<TCaptureFormat> Formats() override;
    TCaptureMode Mode() override;
    TCaptureMode SetMode(const TCaptureMode& Mode) override;
    std::vector<TCaptureControl> Controls() override;
    void SetControl(Cardinal Id, Integer Value) override;
    std::vector<TCaptureInput> Inputs() override;
    Cardinal Input() override;
    void SetInput(Cardinal Index) override;
    void StartStreaming(Cardinal BufferCount) override;
    void StopStreaming() override;
    bool Streaming() const override { return !maps_.empty(); }
    int Descriptor() const override { return fd_; }
    std::optional<TCaptureBuffer> TakeNewestBuffer() override;
    void ReturnBuffer(const TCaptureBuffer& Buffer) override;

private:
    struct TMap {
        void* Start;
        size_t Length;
    };
    std::vector<TCaptureFrameSize> FrameSizes(Cardinal fourcc);
    std::vector<TCaptureInterval> Intervals(Cardinal fourcc, Cardinal width, Cardinal height);
    void Requeue(Cardinal index);
    void Unmap();

    int fd_;
    TCaptureDeviceInfo info_;
    // The position in this list is the driver's buffer index; StartStreaming fills it in that
    // order, and TakeNewestBuffer looks buffers up by it.
    std::vector<TMap> maps_;
};

std::vector<TCaptureFormat> TV4L2Device::Formats()
{
    std::vector<TCaptureFormat> formats;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The driver ends the list by refusing the first index past the last format. Any other failure
    // ends it the same way, so a device that fails here gives a shorter or empty list and no
    // exception.
    for (desc.index = 0; Ioctl(fd_, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index)
        formats.push_back({desc.pixelformat, Text(desc.description, sizeof desc.description),
                           FrameSizes(desc.pixelformat)});
    return formats;
}

// Discrete sizes as they are; a stepwise range by its two ends.
std::vector<TCaptureFrameSize> TV4L2Device::FrameSizes(Cardinal fourcc)
{
    std::vector<TCaptureFrameSize> sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = fourcc;
    for (size.index = 0; Ioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.push_back({size.discrete.width, size.discrete.height, {}});
            continue;
        }
        sizes.push_back({size.stepwise.min_width, size.stepwise.min_height, {}});
        sizes.push_back({size.stepwise.max_width, size.stepwise.max_height, {}});
        // A range is described by a single entry, so there is no further index to ask for.
        break;
    }
    // Intervals depend on both the format and the size, hence one enumeration per size. For a
    // range they are asked at its two ends.
    for (auto& s : sizes) s.Intervals = Intervals(fourcc, s.Width, s.Height);
    return sizes;
}

std::vector<TCaptureInterval> TV4L2Device::Intervals(Cardinal fourcc, Cardinal width, Cardinal height)
{
    std::vector<TCaptureInterval> intervals;
    v4l2_frmivalenum ival{};
    ival.pixel_format = fourcc;
    ival.width = width;
    ival.height = height;
    for (ival.index = 0; Ioctl(fd_, VIDIOC_ENUM_FRAMEINTERVALS, &ival) == 0; ++ival.index) {
        if (ival.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            intervals.push_back({ival.discrete.numerator, ival.discrete.denominator});
            continue;
        }
        // Of a range only the shortest interval is kept, which is the highest frame rate.
        intervals.push_back({ival.stepwise.min.numerator, ival.stepwise.min.denominator});
        break;
    }
    return intervals;
}

TCaptureMode TV4L2Device::Mode()
{
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Check(fd_, VIDIOC_G_FMT, &format);
    TCaptureMode mode{format.fmt.pix.pixelformat, format.fmt.pix.width, format.fmt.pix.height, {},
                      format.fmt.pix.bytesperline};
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Not every driver reports a rate. Without one, or with a zero denominator, Interval keeps its
    // default of 1/30.
    if (Ioctl(fd_, VIDIOC_G_PARM, &parm) == 0 && parm.parm.capture.timeperframe.denominator != 0)
        mode.Interval = {parm.parm.capture.timeperframe.numerator, parm.parm.capture.timeperframe.denominator};
    return mode;
}

TCaptureMode TV4L2Device::SetMode(const TCaptureMode& Mode)
{
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.pixelformat = Mode.FourCC;
    format.fmt.pix.width = Mode.Width;
    format.fmt.pix.height = Mode.Height;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // The format goes first, since the intervals a driver accepts depend on the format and size in
    // force. The driver may change width, height or pixel format here without failing.
    Check(fd_, VIDIOC_S_FMT, &format);
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The parameters are read before they are written, so that the fields other than the interval
    // go back as the driver had them. Drivers that cannot change the rate are left alone.
    if (Ioctl(fd_, VIDIOC_G_PARM, &parm) == 0 && (parm.parm.capture.capability & V4L2_CAP_TIMEPERFRAME)) {
        parm.parm.capture.timeperframe = {Mode.Interval.Numerator, Mode.Interval.Denominator};
        // A refused rate is no error: the caller sees the rate in force in the mode returned
        // below.
        Ioctl(fd_, VIDIOC_S_PARM, &parm);
    }
    // Reads back what the device really took. The parameter Mode hides the method of that name, so
    // this-> is required.
    return this->Mode();
}

TCaptureControlKind KindOf(Cardinal type)
{
    switch (type) {
    case V4L2_CTRL_TYPE_INTEGER: return TCaptureControlKind::Integer;
    case V4L2_CTRL_TYPE_BOOLEAN: return TCaptureControlKind::Boolean;
    case V4L2_CTRL_TYPE_MENU:
    case V4L2_CTRL_TYPE_INTEGER_MENU: return TCaptureControlKind::Menu;
    case V4L2_CTRL_TYPE_BUTTON: return TCaptureControlKind::Button;
    default: return TCaptureControlKind::Other;
    }
}

std::vector<TCaptureControl> TV4L2Device::Controls()
{
    std::vector<TCaptureControl> controls;
    v4l2_queryctrl query{};
    // With this flag the driver answers with the next control above the given id and writes that
    // control's own id into query.id. The loop's step has to set the flag again each time, also
    // after a continue; without it the same control would be queried for ever.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    for (; Ioctl(fd_, VIDIOC_QUERYCTRL, &query) == 0; query.id |= V4L2_CTRL_FLAG_NEXT_CTRL) {
        if ((query.flags & V4L2_CTRL_FLAG_DISABLED) || query.type == V4L2_CTRL_TYPE_CTRL_CLASS) continue;
        TCaptureControl control{query.id, Text(query.name, sizeof query.name), KindOf(query.type),
                                query.minimum, query.maximum, query.step, query.default_value,
                                query.default_value, false, {}};
        // Read-only controls and those grabbed by another user count as inactive too, because a
        // caller cannot set them either way.
        control.Inactive = (query.flags & (V4L2_CTRL_FLAG_INACTIVE | V4L2_CTRL_FLAG_READ_ONLY |
                                           V4L2_CTRL_FLAG_GRABBED)) != 0;
        v4l2_control value{query.id, 0};
        // Some controls, such as buttons, have no value to read; they show their default.
        control.Value = Ioctl(fd_, VIDIOC_G_CTRL, &value) == 0 ? value.value : query.default_value;
        if (control.Kind == TCaptureControlKind::Menu) {
            for (Integer i = query.minimum; i <= query.maximum && i >= query.minimum; ++i) {
                v4l2_querymenu item{};
                item.id = query.id;
                item.index = Cardinal(i);
                // A menu may have gaps. With minimum 0, maximum 3 and index 2 refused, the entries
                // carry the values 0, 1 and 3, so an entry's Value is not its position in the
                // list.
                if (Ioctl(fd_, VIDIOC_QUERYMENU, &item) != 0) continue;
                // An integer menu has a number in place of a name, and that number becomes the
                // text. Value stays the index in both kinds, as SetControl expects it.
                control.MenuEntries.push_back({i, query.type == V4L2_CTRL_TYPE_MENU
                                                      ? Text(item.name, sizeof item.name)
                                                      : std::to_string(item.value)});
            }
        }
        controls.push_back(std::move(control));
    }
    return controls;
}

void TV4L2Device::SetControl(Cardinal Id, Integer Value)
{
    v4l2_control control{Id, Value};
    Check(fd_, VIDIOC_S_CTRL, &control);
}

std::vector<TCaptureInput> TV4L2Device::Inputs()
{
    std::vector<TCaptureInput> inputs;
    v4l2_input input{};
    for (input.index = 0; Ioctl(fd_, VIDIOC_ENUMINPUT, &input) == 0; ++input.index)
        inputs.push_back({input.index, Text(input.name, sizeof input.name)});
    return inputs;
}

Cardinal TV4L2Device::Input()
{
    int index = 0;
    // A device that cannot tell its input is reported as being on input 0.
    return Ioctl(fd_, VIDIOC_G_INPUT, &index) == 0 ? Cardinal(index) : 0;
}

void TV4L2Device::SetInput(Cardinal Index)
{
    int index = int(Index);
    Check(fd_, VIDIOC_S_INPUT, &index);
}

void TV4L2Device::StartStreaming(Cardinal BufferCount)
{
    if (Streaming()) return;
    v4l2_requestbuffers request{};
    // With at least two buffers the driver can fill one while the caller holds the other.
    request.count = std::max<Cardinal>(BufferCount, 2);
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // The driver may grant another number than asked and writes it into request.count; the loop
    // below runs over the granted count.
    Check(fd_, VIDIOC_REQBUFS, &request);
    try {
        for (Cardinal i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            Check(fd_, VIDIOC_QUERYBUF, &buffer);
            // The offset comes from VIDIOC_QUERYBUF and names the buffer to map. MAP_SHARED makes
            // the frames the driver writes visible here.
            void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
            if (start == MAP_FAILED) RaiseFor(errno);
            // Recorded before the buffer is queued, so that Unmap also releases this mapping when
            // queueing fails.
            maps_.push_back({start, buffer.length});
            Check(fd_, VIDIOC_QBUF, &buffer);
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Streaming starts once all buffers are queued, so the driver has somewhere to put the
        // first frames.
        Check(fd_, VIDIOC_STREAMON, &type);
    } catch (...) {
        // Emptying maps_ makes Streaming false again, so a later StartStreaming begins anew. The
        // driver's buffers are released even when the very first mapping failed.
        Unmap();
        throw;
    }
}

void TV4L2Device::Unmap()
{
    for (const TMap& map : maps_) munmap(map.Start, map.Length);
    maps_.clear();
    v4l2_requestbuffers request{};
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // The count is left at zero, which asks the driver to free its buffers. The mappings go first
    // because a driver may refuse while they exist. The result is ignored, as a lost device cannot
    // answer.
    Ioctl(fd_, VIDIOC_REQBUFS, &request);
}

void TV4L2Device::StopStreaming()
{
    if (!Streaming()) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Takes every buffer away from the driver before its memory is unmapped. A failure does not
    // stop the cleanup. The Data pointer of a buffer still lent out is invalid afterwards.
    Ioctl(fd_, VIDIOC_STREAMOFF, &type);
    Unmap();
}

void TV4L2Device::Requeue(Cardinal index)
{
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = index;
    // Only loss is raised. Other refusals are passed over, such as the one for a buffer that is
    // already queued because it was returned twice.
    if (Ioctl(fd_, VIDIOC_QBUF, &buffer) < 0 && IsLoss(errno)) RaiseFor(errno);
}

std::optional<TCaptureBuffer> TV4L2Device::TakeNewestBuffer()
{
    if (!Streaming()) return std::nullopt;
    pollfd watch{fd_, POLLIN, 0};
    // A timeout of zero makes this a look at the descriptor's state without waiting.
    if (poll(&watch, 1, 0) > 0 && (watch.revents & (POLLERR | POLLHUP | POLLNVAL)))
        throw ECaptureLost(SysErrorMessage(ENODEV));
    v4l2_buffer newest{};
    bool taken = false;  // newest holds a buffer
    // Empties the driver's queue and keeps the last good frame. With buffers 0, 1 and 2 waiting in
    // that order, 0 and 1 are queued again and 2 is lent out. The descriptor is non-blocking, so
    // an empty queue ends the loop with EAGAIN.
    for (;;) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) < 0) {
            if (errno == EAGAIN) break;
            RaiseFor(errno);
        }
        if (taken) Requeue(newest.index);
        taken = false;
        // The driver marks frames whose data may be damaged; their buffers go straight back and do
        // not reach the caller.
        if ((buffer.flags & V4L2_BUF_FLAG_ERROR) || buffer.index >= maps_.size()) {
            Requeue(buffer.index);
            continue;
        }
        newest = buffer;
        taken = true;
    }
    if (!taken) return std::nullopt;
    const TMap& map = maps_[newest.index];
    // The frame's length is capped at the mapping, so a reader stays inside it. The time stamp
    // drops the part below a millisecond: 12 s and 345678 µs give 12345.
    return TCaptureBuffer{Integer(newest.index), static_cast<const Byte*>(map.Start),
                          std::min<size_t>(newest.bytesused, map.Length), newest.sequence,
                          UInt64(newest.timestamp.tv_sec) * 1000 + UInt64(newest.timestamp.tv_usec) / 1000};
}

void TV4L2Device::ReturnBuffer(const TCaptureBuffer& Buffer)
{
    // A buffer handed back after StopStreaming, or a default one with index -1, is ignored.
    if (Streaming() && Buffer.Index >= 0 && size_t(Buffer.Index) < maps_.size()) Requeue(Cardinal(Buffer.Index));
}

class TV4L2System : public ICaptureSystem {
public:
    explicit TV4L2System(TCaptureRoots roots) : roots_(std::move(roots)) {}

    std::vector<TCaptureDeviceInfo> Devices() override;
    std::unique_ptr<ICaptureDevice> Open(const AnsiString& Path) override;

private:
    std::set<AnsiString> Candidates() const;
    TCaptureRoots roots_;
};

// The names video<N> known to sysfs or present in /dev.
std::set<AnsiString> TV4L2System::Candidates() const
{
    std::set<AnsiString> names;
    for (const fs::path& folder : {fs::path(roots_.Sys) / "class/video4linux", fs::path(roots_.Dev)}) {
        std::error_code error;
        // A missing or unreadable folder only sets error and ends its own round; the other folder
        // is still read. Names found in both appear once, thanks to the set.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const AnsiString name = it->path().filename().string();
            // Accepts "video0" and "video12", but not "video" or "video0a".
            if (name.rfind("video", 0) == 0 && name.size() > 5 &&
                std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                names.insert(name);
        }
    }
    return names;
}

std::vector<TCaptureDeviceInfo> TV4L2System::Devices()
{
    std::vector<std::pair<long, TCaptureDeviceInfo>> found;
    for (const AnsiString& name : Candidates()) {
        const AnsiString path = (fs::path(roots_.Dev) / name).string();
        try {
            // Opening is the test for a capture device. The temporary device closes its descriptor
            // at the end of this statement, while Info has handed out a copy.
            found.push_back({std::stol(name.substr(5)), Open(path)->Info()});
        } catch (const Exception&) {
            // not a capture device, or not ours to use: not listed
        }
    }
    // The set is in text order, with "video10" before "video2"; sorting by number puts 2 before
    // 10.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TCaptureDeviceInfo> devices;
    for (auto& entry : found) devices.push_back(std::move(entry.second));
    return devices;
}

std::unique_ptr<ICaptureDevice> TV4L2System::Open(const AnsiString& Path)
{
    // TakeNewestBuffer relies on O_NONBLOCK to find the end of the queue, and the writable
    // mappings in StartStreaming need O_RDWR.
    const int fd = open(Path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ECaptureRefused(SysErrorMessage(errno));
    v4l2_capability cap{};
    if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) < 0 || !(CaptureCaps(cap) & V4L2_CAP_VIDEO_CAPTURE) ||
        !(CaptureCaps(cap) & V4L2_CAP_STREAMING)) {
        // No TV4L2Device owns the descriptor yet, so it is closed by hand.
        close(fd);
        throw ECaptureRefused(Path + " is not a video capture device");
    }
    TCaptureDeviceInfo info{Path, Text(cap.card, sizeof cap.card), Text(cap.driver, sizeof cap.driver),
                            cap.version};
    return std::make_unique<TV4L2Device>(fd, std::move(info));
}

// Kept for the whole run: panels freed at exit may still close their devices.
std::unique_ptr<ICaptureSystem>& Installed()
{
    static auto* system = new std::unique_ptr<ICaptureSystem>();
    return *system;
}

}  // namespace

std::unique_ptr<ICaptureSystem> NewV4L2CaptureSystem(const TCaptureRoots& Roots)
{
    return std::make_unique<TV4L2System>(Roots);
}

ICaptureSystem& CaptureSystem()
{
    // Runs at first use and again after SetCaptureSystem was given null.
    if (!Installed()) Installed() = NewV4L2CaptureSystem();
    return *Installed();
}

// References obtained from CaptureSystem before this call are invalid after it. Open V4L2 devices
// go on working, as they keep no link to their system.
void SetCaptureSystem(std::unique_ptr<ICaptureSystem> Value) { Installed() = std::move(Value); }
