// Word-wraps one line of 1 MB in a shown, monitor-sized rich edit on the headless backend, as the monitor does
// with a row that long: once a single word, once words; prints the time each took to show its rows.

#include "platform/backend/headless/HeadlessBackend.h"

#include "tests/bench/MonitorEdit.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr size_t LineLength = 1 << 20;
constexpr double TimeLimitSeconds = 0.5;

bool Measure(const char* What, const AnsiString& Line)
{
    TForm* form = nullptr;
    TRichEdit* edit = ShownMonitorEdit(form, 280);
    const auto start = std::chrono::steady_clock::now();
    edit->SetSelText(Line);
    const Integer rows = edit->RichText().RowCount();
    Application->ProcessMessages();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const bool ok = rows > 1000 && elapsed.count() <= TimeLimitSeconds;
    std::printf("TRichEdit, one line of %zu bytes (%s) in %d rows: %.3f s (limit %.1f s) %s\n", Line.size(), What,
                rows, elapsed.count(), TimeLimitSeconds, Verdict(ok));
    form->Free();
    return ok;
}

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    AnsiString words;
    while (words.size() < LineLength) words += "G1 X12.5 ";
    const bool word = Measure("one word", "G1 X" + AnsiString(LineLength - 4, '1'));
    const bool many = Measure("words", words);
    return word && many ? 0 : 1;
}
