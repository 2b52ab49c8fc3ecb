// A caption of 300 characters with 10 tags parsed with lines wrapped at 200 pixels and laid out (built-in
// font), against its limit per parse. Exits non-zero on a miss.

#include "controls/edits/ZvHTMLRender.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// One caption is built once and parsed over and over by the same renderer, so later rounds run on
// an object that has already been used. Each parse is timed alone and the median is judged, which
// keeps a few slow rounds from deciding the result.
constexpr double LimitMilliseconds = 0.5;
constexpr int Rounds = 200;

WideString Caption()
{
    // All ten tags are in this opening of 167 characters. Three filler sentences of 52 bring it to
    // 323, so the cut at 300 falls in plain text and splits no tag.
    WideString text = u"<b>Spindle</b> at <font color=red>12000</font> rpm, feed <i>800 mm/min</i>; "
                      u"<a href=\"job\">open job</a> and check the <u>work offset</u> before the probe "
                      u"cycle starts. ";
    while (text.size() < 300) text += u"Homing moves each axis to its switch and backs off. ";
    return text.substr(0, 300);
}

}  // namespace

int main()
{
    // Comes before the first parse, so that every round is measured with the same font.
    UseBuiltinFontOnly(true);
    const WideString caption = Caption();
    TZvHTMLRender render;
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        render.Parse(caption, 200, true);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const bool met = median <= LimitMilliseconds;
    std::printf("HTML caption of %zu characters parsed, wrapped at 200 px and laid out: %.3f ms (limit %.1f ms) %s\n",
                caption.size(), median, LimitMilliseconds, Verdict(met));
    return met ? 0 : 1;
}
