/*
 * Turns job rows into G-code lines. Both entry points wrap a row in a TJob, and TJobWriter picks
 * the shape by the row's code and appends to one shared vector of lines. The shapes prepare their
 * coordinate and feed texts first, then give Cut a callback that writes a single pass, which
 * StepDepth calls with the depth to reach. A cell that cannot be used throws TRefusal out through
 * these levels, so the closing lines of the frame are then not added.
 */
#include "generators/JobProgram.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

// The leading blanks belong to the texts: the job list check compares the header cells exactly,
// while Refuse trims them for its message.
const TJobRow JobHeader = {" Job", " X1",   " Y1",   " X2",  " Y2",  " R",     " No.",
                           " Z sh", " Z d", " Z inc", " Dia", " Pos", " FWork", " FDrill"};

namespace {

// A job row with its grid row number: cell texts, numbers and refusals naming the cell.
class TJob {
public:
    TJob(const TJobRow& Cells, Integer Row) : cells_(Cells), row_(Row) {}

    // The cell's text for a line; refused unless it is a number.
    AnsiString Text(TJobColumn Column) const
    {
        // Called for its check alone; the text keeps its digits as typed, so "2,50" becomes
        // "2.50".
        Number(Column);
        return DecimalPoints(cells_[Column]);
    }
    Double Number(TJobColumn Column) const
    {
        Extended value = 0;
        // The finite test also stops NaN, which would slip past the sign checks in StepDepth
        // because comparisons with it are false.
        if (!TryStrToFloat(DecimalPoints(cells_[Column]), value, PointSettings()) || !std::isfinite(value))
            Refuse(Column, "\"" + cells_[Column] + "\" is not a number.");
        return static_cast<Double>(value);
    }
    const AnsiString& Cell(TJobColumn Column) const { return cells_[Column]; }
    [[noreturn]] void Refuse(TJobColumn Column, const AnsiString& Why) const
    {
        throw TRefusal{"Row " + IntToStr(row_) + ", column \"" + Trim(JobHeader[Column]) + "\": " + Why};
    }

private:
    // Held by reference, so the row must outlive this object.
    const TJobRow& cells_;
    Integer row_;
};

AnsiString P(const AnsiString& X, const AnsiString& Y)
{
    return "X" + X + " Y" + Y;
}

// Depth stepping: passes down to the depth, each pass at most the increment deeper; Pass gets the depth text
// of each, Return runs between passes.
void StepDepth(const TJob& Job, const std::function<void(const AnsiString&)>& Pass, const std::function<void()>& Return)
{
    const auto depth = static_cast<Single>(Job.Number(jcZd));
    auto step = static_cast<Single>(Job.Number(jcZinc));
    if (depth < 0) Job.Refuse(jcZd, "the depth must not be negative.");
    if (step < 0) Job.Refuse(jcZinc, "the increment must not be negative.");
    // An increment beyond the depth means a single pass.
    if (step > depth) step = depth;
    // Testing the step first avoids a division by zero. Depth 5 with increment 0.001 would need
    // about 5000 passes and is refused before a pass is written.
    if (step > 0 && depth / step > static_cast<Single>(MaxPasses))
        Job.Refuse(jcZinc, "more than " + IntToStr(MaxPasses) + " passes.");
    Single reached = 0;
    Integer passes = 0;
    // The body runs at least once, so depth 0 still gives one pass, and increment 0 goes straight
    // to the full depth. Depth 3 with increment 1.25 gives passes at 1.25, 2.5 and 3, with Return
    // after the first two.
    do {
        reached = step == 0 ? depth : std::min(reached + step, depth);
        // The depth is summed in single precision, so rounding can add a pass to the quotient
        // tested above; counting keeps the limit exact.
        if (++passes > MaxPasses) Job.Refuse(jcZinc, "more than " + IntToStr(MaxPasses) + " passes.");
        Pass(FloatToStr(reached, PointSettings()));
        if (reached < depth) Return();
    } while (reached < depth);
}

// The tool's offset from the drawn outline: positive inside, negative outside, none in the middle.
Double ToolOffset(const TJob& Job)
{
    const AnsiString position = Job.Cell(jcPos);
    // Read before the position is looked at, so the diameter must be a number even for the middle.
    const Double half = Job.Number(jcDia) / 2;
    if (position == "Inside") return half;
    if (position == "Outside") return -half;
    return 0;
}

class TJobWriter {
public:
    TJobWriter(const TJob& Job, std::vector<AnsiString>& Lines) : job_(Job), out_(Lines) {}

    void Write();

private:
    void Add(std::initializer_list<AnsiString> Lines) { out_.insert(out_.end(), Lines); }
    // Lift, move to the start, lower to just above the work, the passes (lifting between them, and going
    // back to the start where the pass moved away), lift again.
    void Cut(const AnsiString& Start, bool BackToStart, const std::function<void(const AnsiString&)>& Pass);
    void DrillHole();
    void Line();
    void Rectangle();
    void Circle();

    const TJob& job_;
    std::vector<AnsiString>& out_;
};

void TJobWriter::Cut(const AnsiString& Start, bool BackToStart, const std::function<void(const AnsiString&)>& Pass)
{
    const AnsiString secure = "G0 Z" + job_.Text(jcZsh);
    Add({secure, "G0 " + Start, "G0 Z0.8"});
    StepDepth(job_, Pass, [&] {
        // The lift must come before the move back to the start, or the tool would cross the work
        // at the depth of the last pass.
        Add({"G0 Z1.0"});
        if (BackToStart) Add({"G0 " + Start});
    });
    Add({secure});
}

void TJobWriter::DrillHole()
{
    const AnsiString feed = "F" + job_.Text(jcFDrill) + " G1";
    // Drilling does not leave its X and Y, so no move back is needed between passes.
    Cut(P(job_.Text(jcX1), job_.Text(jcY1)), false, [&](const AnsiString& depth) { Add({feed + " Z-" + depth}); });
}

void TJobWriter::Line()
{
    const AnsiString drill = "F" + job_.Text(jcFDrill), work = "F" + job_.Text(jcFWork);
    const AnsiString end = "G1 " + P(job_.Text(jcX2), job_.Text(jcY2));
    // The drill feed is set again in each pass because the pass before ended on the work feed.
    Cut(P(job_.Text(jcX1), job_.Text(jcY1)), true,
        [&](const AnsiString& depth) { Add({drill, "G1 Z-" + depth, work, end}); });
}

void TJobWriter::Rectangle()
{
    const Double offset = ToolOffset(job_);
    AnsiString x1 = job_.Text(jcX1), y1 = job_.Text(jcY1), x2 = job_.Text(jcX2), y2 = job_.Text(jcY2);
    if (offset != 0) {
        // Moves both ends of one axis by the offset, whichever corner is the larger. From 0 to 50
        // with a 6 wide tool, Inside gives 3 and 47, Outside gives -3 and 53; from 50 to 0, Inside
        // gives 47 and 3.
        const auto shrink = [&](AnsiString& a, AnsiString& b, TJobColumn ca, TJobColumn cb) {
            const Double from = job_.Number(ca), to = job_.Number(cb);
            // A side equal to the diameter is accepted: both ends then meet in the middle.
            if (offset > 0 && std::fabs(to - from) < 2 * offset)
                job_.Refuse(jcDia, "the tool is wider than the rectangle.");
            const Double toward = to >= from ? offset : -offset;  // towards the other corner
            a = FixedPoint(from + toward, 3);
            b = FixedPoint(to - toward, 3);
        };
        shrink(x1, x2, jcX1, jcX2);
        shrink(y1, y2, jcY1, jcY2);
    }
    const AnsiString drill = "F" + job_.Text(jcFDrill), work = "F" + job_.Text(jcFWork);
    Cut(P(x1, y1), true, [&](const AnsiString& depth) {
        Add({drill, "G1 Z-" + depth, work, "G1 " + P(x2, y1), "G1 " + P(x2, y2), "G1 " + P(x1, y2), "G1 " + P(x1, y1)});
    });
}

void TJobWriter::Circle()
{
    const Double offset = ToolOffset(job_);
    const Double radius = job_.Number(jcR) - offset;
    if (radius <= 0) job_.Refuse(jcR, "the tool path has no radius left.");
    const Double x = job_.Number(jcX1);
    const AnsiString rc = offset == 0 ? job_.Text(jcR) : FixedPoint(radius, 3);
    const AnsiString left = FixedPoint(x - radius, 3), right = FixedPoint(x + radius, 3), y = job_.Text(jcY1);
    const AnsiString drill = "F" + job_.Text(jcFDrill), work = "F" + job_.Text(jcFWork);
    Cut(P(left, y), true, [&](const AnsiString& depth) {
        Add({drill, "G1 Z-" + depth, work, "G2 X" + right + " Y" + y + " I" + rc, "G2 X" + left + " Y" + y + " I-" + rc});
    });
}

void TJobWriter::Write()
{
    // "LineOf H" and a blank code match no branch and add no lines.
    const AnsiString& kind = job_.Cell(jcJob);
    if (kind == "Drill H") DrillHole();
    else if (kind == "Line") Line();
    else if (kind == "Rec") Rectangle();
    else if (kind == "Circle") Circle();
}

void AddFramed(std::vector<AnsiString>& Lines, const std::function<void()>& Body)
{
    Lines.insert(Lines.end(), {"G90", "M3"});
    Body();
    Lines.insert(Lines.end(), {"M5", "M30"});
}

}  // namespace

TConversion SelectedJobProgram(const TJobRow& Job, Integer Row)
{
    return Converted([&](std::vector<AnsiString>& lines) {
        const TJob job(Job, Row);
        AddFramed(lines, [&] { TJobWriter(job, lines).Write(); });
    });
}

TConversion AllJobsProgram(const std::vector<TJobRow>& Jobs)
{
    return Converted([&](std::vector<AnsiString>& lines) {
        AddFramed(lines, [&] {
            for (size_t i = 0; i < Jobs.size(); ++i) {
                // Grid row 0 is the header, so job 0 is reported as row 1.
                const TJob job(Jobs[i], static_cast<Integer>(i + 1));
                TJobWriter(job, lines).Write();
            }
        });
    });
}
