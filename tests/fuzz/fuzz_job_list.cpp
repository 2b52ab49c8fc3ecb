// The job list check: raw bytes, or grids built from job header, known codes and random cells, saved in the
// cell format and read from a file in memory. Either the list is refused with EReadError and the caller's
// grid is left as it was, or it has the job columns, the header row and a known code (or nothing) in each row.

#include "generators/JobListFile.h"
#include "generators/JobProgram.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/models/GridModel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// A file that lives in memory only, named by its descriptor.
class TMemoryFile {
public:
    TMemoryFile() : fd_(memfd_create("zv-fuzz-job-list", MFD_CLOEXEC)) { Check(fd_ >= 0); }
    ~TMemoryFile() { close(fd_); }
    AnsiString Name() const { return "/proc/self/fd/" + std::to_string(fd_); }
    void Hold(const AnsiString& Bytes)
    {
        Check(ftruncate(fd_, 0) == 0 && pwrite(fd_, Bytes.data(), Bytes.size(), 0) == static_cast<ssize_t>(Bytes.size()));
    }

private:
    int fd_;
};

AnsiString BuiltList(FuzzedDataProvider& Input)
{
    TGridModel grid;
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(Input.ConsumeBool() ? JobColumnCount : Input.ConsumeIntegralInRange(1, 20));
    grid.SetRowCount(Input.ConsumeIntegralInRange(1, 8));
    const bool header = Input.ConsumeBool();
    for (Integer r = 0; r < grid.RowCount(); ++r) {
        for (Integer c = 0; c < grid.ColCount(); ++c) {
            if (r == 0 && header && c < JobColumnCount) {
                grid.SetCells(c, r, JobHeader[c]);
            } else if (c == jcJob && Input.ConsumeBool()) {
                grid.SetCells(c, r, JobCodes[Input.ConsumeIntegralInRange<size_t>(0, JobCodes.size() - 1)]);
            } else if (Input.ConsumeBool()) {
                grid.SetCells(c, r, Input.ConsumeRandomLengthString(12));
            }
        }
    }
    TStringStream stream;
    grid.SaveToStream(&stream);
    return stream.DataString();
}

bool Sound(const TGridModel& Grid)
{
    if (Grid.ColCount() != JobColumnCount) return false;
    for (Integer c = 0; c < JobColumnCount; ++c)
        if (Grid.Cells(c, 0) != JobHeader[c]) return false;
    for (Integer r = 1; r < Grid.RowCount(); ++r) {
        const AnsiString& code = Grid.Cells(jcJob, r);
        bool empty = true;
        for (Integer c = 0; c < Grid.ColCount(); ++c) empty = empty && Grid.Cells(c, r).empty();
        if (!empty && std::find(JobCodes.begin(), JobCodes.end(), code) == JobCodes.end()) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TMemoryFile file;
    FuzzedDataProvider input(data, size);
    const AnsiString bytes = input.ConsumeBool() ? BuiltList(input) : input.ConsumeRemainingBytesAsString();
    file.Hold(bytes);
    TGridModel into;
    into.SetColCount(2);
    into.SetRowCount(3);
    into.SetCells(1, 2, "before");
    try {
        ReadJobList(file.Name(), into);
    } catch (const EReadError&) {
        Check(into.ColCount() == 2 && into.RowCount() == 3 && into.Cells(1, 2) == "before");
        return 0;
    }
    Check(Sound(into));
    return 0;
}
