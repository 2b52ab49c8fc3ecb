/*
 * Drives the operating hour counter on a manual clock and checks its counting, limits, presets,
 * readout, size and storage in an ini file. Time moves only when a test calls Tick for 16 ms steps
 * or Second for whole seconds, both of which advance the clock and then dispatch. The counter
 * answers through its count fields, its flags and its events, which NewCounter ties to the
 * fixture's zeros and limits. TickEntryCount tells whether a counter is still registered for
 * ticks, which is separate from its Count property.
 */
#include "instruments/OpHourCounter.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "tests/instruments/InstrumentsTest.h"
#include "tests/support/NumericLimits.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <limits>

namespace {

class OpHourCounter : public InstrumentsTest {
protected:
    // Gives a counter on a visible form. Loaded is called by hand because no form description is
    // read here. Zero hour digits mean no padding, hence readouts such as "1h:00m:15s". The events
    // of every counter made in one test add to the same two fields.
    TInsOpHourCounter* NewCounter()
    {
        TForm* form = NewForm(200, 100);
        form->Show();
        auto* counter = Child<TInsOpHourCounter>(form, 10, 10, 113, 24);
        static_cast<TComponent*>(counter)->Loaded();
        counter->SetHourDigits(0);
        counter->OnZero = TNotifyEvent::Bind([this](TObject*) { ++zeros; });
        counter->OnLimit = TNotifyEvent::Bind([this](TObject*) { ++limits; });
        return counter;
    }
    // Moves the clock to the next one-second tick and dispatches it.
    void Second(int N = 1)
    {
        // Dispatches after each second, so N seconds are N separate steps and not one jump.
        for (int i = 0; i < N; ++i) {
            clock_.Advance(1000);
            DispatchTick();
        }
    }
    static AnsiString Shown(const TInsOpHourCounter* C) { return C->Readout(C->CountHour, C->CountMin, C->CountSec); }

    int zeros = 0;
    int limits = 0;
};

TEST_F(OpHourCounter, SetTimeCarriesAndTreatsNegativeTimesAsZero)
{
    struct TCase {
        Integer H, M, S;
        const char* Shown;
        bool Zero;
    };
    TInsOpHourCounter* counter = NewCounter();
    // Seconds carry into minutes and minutes into hours: 59 min 75 s is 60 min 15 s, so
    // 1h:00m:15s, and 3723 s is 3600 + 120 + 3. One negative field makes the whole time zero, even
    // in 2 h -1 min, where the sum would be positive.
    for (const TCase& c : {TCase{0, 59, 75, "1h:00m:15s", false}, TCase{0, 0, 3723, "1h:02m:03s", false},
                           TCase{2, -1, 0, "0h:00m:00s", true}, TCase{0, 0, 0, "0h:00m:00s", true}}) {
        SCOPED_TRACE(c.Shown);
        counter->SetTime(c.H, c.M, c.S);
        EXPECT_EQ(Shown(counter), c.Shown);
        EXPECT_EQ(counter->ZeroReached, c.Zero);
    }

    constexpr Integer max = std::numeric_limits<Integer>::max();
    TTimeSetting time;
    // 60 s carry a minute, which makes 60 minutes and one more hour; that hour has no room above
    // the largest value.
    time.SetValue(max, 59, 60);
    EXPECT_EQ(time.Hour(), max) << "the hours stop at the largest value";
    time.SetValue(0, max, max);
    // Minutes plus the carry from the seconds exceed Integer, so the sum needs Int64. With 32
    // bits, 2147483647 + 35791394 = 2183275041 minutes, which is 36387917 hours.
    EXPECT_EQ(time.Hour(), (Int64{max} + max / 60) / 60);
    EXPECT_LT(time.Min(), 60);
    EXPECT_LT(time.Sec(), 60);
}

TEST_F(OpHourCounter, CountsUpAndDownAndStopsAtZero)
{
    TInsOpHourCounter* counter = NewCounter();
    // One second from here carries through both the seconds and the minutes.
    counter->SetTime(0, 59, 59);
    counter->SetCount(true);
    Second();
    EXPECT_EQ(Shown(counter), "1h:00m:00s");

    counter->SetCountDown(true);
    Second();
    EXPECT_EQ(Shown(counter), "0h:59m:59s");

    counter->SetTime(0, 0, 1);
    // Cleared after SetTime, so that the next check counts just the event of the step down to
    // zero.
    zeros = 0;
    Second();
    EXPECT_EQ(Shown(counter), "0h:00m:00s");
    EXPECT_TRUE(counter->ZeroReached);
    EXPECT_EQ(zeros, 1);
    EXPECT_EQ(TickEntryCount(), 0) << "zero stops the tick";
    EXPECT_TRUE(counter->Count());
    // Count never went off when zero ended the ticks, so setting it again changes nothing and does
    // not register the counter anew.
    counter->SetCount(true);
    EXPECT_EQ(TickEntryCount(), 0) << "Count is still on";
}

TEST_F(OpHourCounter, PresetsAndResetsThatCountAsZeroEnd)
{
    TInsOpHourCounter* counter = NewCounter();
    // The preset value is still the zero it was created with. Loading it would reach zero again,
    // so the counter stops instead.
    counter->SetOptions({opPresetOnZero});
    counter->SetCount(true);
    counter->SetTime(0, 0, 0);
    EXPECT_EQ(TickEntryCount(), 0) << "a zero preset counts as none";

    // No limit is set, so it is zero and SetTime meets it at once. The limits checked below are
    // counted over both counters.
    TInsOpHourCounter* resetting = NewCounter();
    resetting->SetOptions({opResetOnLimit});
    resetting->SetTime(0, 0, 5);
    EXPECT_EQ(Shown(resetting), "0h:00m:00s") << "a zero limit resets at once";
    EXPECT_EQ(limits, 2);

    counter->SetCount(false);
    counter->SetOptions({opPresetOnZero});
    counter->PresetValue()->SetValue(0, 0, 5);
    counter->SetCountDown(true);
    // The step from 1 s reaches zero, which loads the preset of 5 s in the same step. Two more
    // seconds then count down to 3 s.
    counter->SetTime(0, 0, 1);
    counter->SetCount(true);
    Second();
    EXPECT_EQ(Shown(counter), "0h:00m:05s");
    EXPECT_FALSE(counter->ZeroReached) << "the preset is loaded as SetTime loads a time";
    Second(2);
    EXPECT_EQ(Shown(counter), "0h:00m:03s") << "a preset keeps counting, one step a second";
}

TEST_F(OpHourCounter, AResetOnTheLimitStartsAgainFromZeroAndKeepsCounting)
{
    TInsOpHourCounter* counter = NewCounter();
    counter->SetOptions({opResetOnLimit});
    // Counting from 1 s shows 2 s, and the step to 3 s meets the limit and shows 0 s at once, so 3
    // s never appears. The next round shows 1 s, 2 s and 0 s again.
    counter->Limit()->SetValue(0, 0, 3);
    counter->SetTime(0, 0, 1);
    counter->SetCount(true);
    Second();
    EXPECT_EQ(Shown(counter), "0h:00m:02s");
    Second();
    EXPECT_EQ(Shown(counter), "0h:00m:00s");
    EXPECT_EQ(limits, 1);
    EXPECT_TRUE(counter->ZeroReached);
    // A reset sets ZeroReached but does not raise OnZero, unlike a countdown that arrives at zero.
    EXPECT_EQ(zeros, 0);
    EXPECT_EQ(TickEntryCount(), 1) << "the reset does not stop the tick";
    Second();
    EXPECT_EQ(Shown(counter), "0h:00m:01s");
    EXPECT_FALSE(counter->ZeroReached);
    Second(2);
    EXPECT_EQ(Shown(counter), "0h:00m:00s");
    EXPECT_EQ(limits, 2);
    Second();
    EXPECT_EQ(Shown(counter), "0h:00m:01s");
}

TEST_F(OpHourCounter, LimitsCompareFieldByField)
{
    TInsOpHourCounter* counter = NewCounter();
    // Hours, minutes and seconds must each be at least those of the limit. 2:10 is later than 1:30
    // but its 10 minutes are below 30, so it does not count as reached; 2:30 does.
    counter->Limit()->SetValue(1, 30, 0);
    counter->SetTime(2, 10, 0);
    EXPECT_FALSE(counter->LimitReached);
    EXPECT_EQ(limits, 0);
    counter->SetTime(2, 30, 0);
    counter->SetTime(2, 31, 0);
    EXPECT_TRUE(counter->LimitReached);
    EXPECT_EQ(limits, 1) << "only the first check that finds it reached";

    counter->SetOptions({opStopOnLimit});
    // 29 minutes are below the limit's 30, so the limit is open again and the step to 1:30:00
    // raises a second event. With opStopOnLimit that step also ends the ticks.
    counter->SetTime(1, 29, 59);
    counter->SetCount(true);
    Second();
    EXPECT_EQ(limits, 2);
    EXPECT_EQ(TickEntryCount(), 0);
}

TEST_F(OpHourCounter, ReadoutFormatsOnlyTheNumbers)
{
    TInsOpHourCounter* counter = NewCounter();
    struct TCase {
        TOpHrIndicate Indicate;
        Integer HourDigits;
        const char* Separator;
        const char* Shown;
    };
    // Four hour digits pad to 0001, a negative number pads nothing and 99 is cut to ten digits.
    // The percent sign as separator must come out as it is, not be taken for part of a format.
    for (const TCase& c : {TCase{oiHourMinSec, 0, ":", "1h:02m:03s"}, TCase{oiHourMin, 0, ":", "1h:02m"},
                           TCase{oiHour, 0, ":", "1h"}, TCase{oiHourMinSec, 4, ":", "0001h:02m:03s"},
                           TCase{oiHourMinSec, -3, "%", "1h%02m%03s"}, TCase{oiHour, 99, ":", "0000000001h"}}) {
        SCOPED_TRACE(c.Shown);
        counter->SetIndicate(c.Indicate);
        counter->SetHourDigits(c.HourDigits);
        counter->SetSeparatorChar(c.Separator);
        EXPECT_EQ(counter->Readout(1, 2, 3), c.Shown);
        Pump();
    }
    counter->SetIndicate(oiHourMinSec);
    counter->SetHourDigits(0);
    EXPECT_EQ(counter->Readout(0, 0, 0), "0h:00m:00s") << "no hour digits still show a zero";
}

TEST_F(OpHourCounter, TheFirstStepComesWithTheNextSecondOfTheSharedClock)
{
    TInsOpHourCounter* counter = NewCounter();
    counter->SetTime(0, 0, 0);
    // Thirty ticks of 16 ms move the clock by 480 ms, so counting is switched on away from the
    // point where it stood at SetTime. The first step then follows the shared clock and can come
    // in less than a second.
    Tick(30);
    counter->SetCount(true);
    const UInt64 start = Now();
    while (counter->CountSec == 0 && Now() - start < 2000) Tick();
    EXPECT_LT(Now() - start, 1000u);
    EXPECT_EQ(Shown(counter), "0h:00m:01s");

    // Two seconds after the first step make 3 s. The three seconds after Count goes off must add
    // nothing.
    Second(2);
    counter->SetCount(false);
    Second(3);
    EXPECT_EQ(Shown(counter), "0h:00m:03s") << "Count off freezes the time";
}

TEST_F(OpHourCounter, TheReadoutShowsEveryCharacterAndNoStaleDigits)
{
    TInsOpHourCounter* counter = NewCounter();
    counter->SetTime(10, 0, 0);
    Pump();
    // "0h:00m:00s" has ten characters, 8 pixels wide each in the fixed font.
    EXPECT_EQ(counter->DigitWidth, 10 * 8) << "measured from 0:00:00";
    // The text is centred in the digit area, so its left edge depends on its width.
    const auto textLeft = [&](Integer width) { return counter->DigitArea.Left + (counter->DigitArea.Width() - width) / 2; };
    // "10h:00m:00s" has eleven characters, one more than the measured width. The strip tested
    // below is the cell of the last one, which would stay empty if the text were cut at ten.
    const Integer wideLeft = textLeft(11 * 8);
    const TRect area = counter->DigitArea;
    EXPECT_TRUE(Holds(counter, {wideLeft + 10 * 8, area.Top, wideLeft + 11 * 8, area.Bottom}, clLime))
        << "the final s of a readout wider than that of zero";

    counter->SetTime(0, 0, 0);
    // The narrower text starts 4 pixels further right, half of one character. The strips on both
    // sides of it must hold no lime left from the wider readout.
    const Integer narrowLeft = textLeft(counter->DigitWidth);
    EXPECT_GT(narrowLeft, wideLeft);
    EXPECT_FALSE(Holds(counter, {area.Left, area.Top, narrowLeft, area.Bottom}, clLime));
    EXPECT_FALSE(Holds(counter, {narrowLeft + counter->DigitWidth, area.Top, area.Right, area.Bottom}, clLime));
    // Keeps the two checks above from passing on an area where no digits were drawn at all.
    EXPECT_TRUE(Holds(counter, area, clLime));
}

TEST_F(OpHourCounter, ATooSmallCounterGrowsToItsReadoutUnlessAligned)
{
    TInsOpHourCounter* counter = NewCounter();
    counter->SetTime(12345, 0, 0);  // the minimum size follows the readout of zero, not the time shown
    counter->SetBounds(10, 10, 20, 10);
    Pump();
    // The bevels take their space on both sides, hence the factor of two.
    const Integer frame = 2 * (counter->BevelOuter()->Total() + counter->BevelInner()->Total());
    EXPECT_EQ(counter->DigitWidth, 10 * 8);
    EXPECT_EQ(counter->Width(), frame + counter->DigitWidth + counter->DigitHeight / 3);
    EXPECT_EQ(counter->Height(), frame + counter->DigitHeight);
    EXPECT_FALSE(Holds(counter, {0, 0, 2, counter->Height()}, clBlack)) << "the digits stay inside the bevels";

    counter->SetBounds(10, 10, 300, 100);
    Pump();
    EXPECT_EQ(counter->Width(), 300) << "it never shrinks";

    counter->SetAlign(alBottom);
    counter->SetHeight(10);
    Pump();
    EXPECT_EQ(counter->Height(), 10) << "an aligned counter leaves its size to the parent";
}

TEST_F(OpHourCounter, KeepsItsTimeInAnIniFile)
{
    TTempFolder folder;
    TInsOpHourCounter* counter = NewCounter();
    TIniSettings* ini = counter->IniSettings();
    ini->SetUseAppDir(false);
    ini->SetFileName(folder.Path("hours.ini"));
    ini->SetSection("StopUhr");
    counter->SetTime(1, 2, 3);
    // The argument chooses the direction: false saves and true loads.
    ini->LoadSave(false);
    EXPECT_FALSE(ini->Error()) << ini->LastError();

    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // changed the variable.
    const AnsiString savedConfigHome = configHome ? configHome : "";
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    // With UseAppDir on, the folder given in FileName is dropped and just hours.ini is kept,
    // placed under the configuration folder.
    ini->SetUseAppDir(true);
    EXPECT_EQ(ini->Path(), folder.Path("zentavor/hours.ini")) << "the user's configuration folder";
    ini->SetUseAppDir(false);
    // A variable that was not set before has to be removed; an empty value would not be the same
    // state for later tests.
    if (configHome) {
        setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }

    TInsOpHourCounter* other = NewCounter();
    other->IniSettings()->SetUseAppDir(false);
    other->IniSettings()->SetFileName(ini->FileName());
    other->IniSettings()->SetSection("StopUhr");
    other->IniSettings()->LoadSave(true);
    EXPECT_EQ(Shown(other), "1h:02m:03s");

    struct TCase {
        const char* FileName;
        const char* Section;
        const char* Error;
    };
    // Kept in a variable because the table below holds a bare pointer to its characters. The
    // folder "missing" does not exist, so the save must fail.
    const AnsiString unwritable = folder.Path("missing/hours.ini");
    // The section is checked before the file name, as the case with both empty shows. A null Error
    // means that the text is not compared. Failures are reported through Error and LastError, not
    // by an exception.
    for (const TCase& c : {TCase{"", "S", "Invalid FileName"}, TCase{"a.ini", "", "Invalid SectionName"},
                           TCase{"", "", "Invalid SectionName"}, TCase{unwritable.c_str(), "S", nullptr}}) {
        SCOPED_TRACE(c.FileName);
        ini->SetFileName(c.FileName);
        ini->SetSection(c.Section);
        EXPECT_NO_THROW(ini->LoadSave(false));
        EXPECT_TRUE(ini->Error());
        if (c.Error) {
            EXPECT_EQ(ini->LastError(), c.Error);
        }
    }
}

// Times at the ends of Integer, set or loaded while the counter runs, count without overflowing.
TEST_F(OpHourCounter, TimesAtTheLimitsOfIntegerCountWithinRange)
{
    TTempFolder folder;
    TInsOpHourCounter* counter = NewCounter();
    counter->IniSettings()->SetUseAppDir(false);
    counter->IniSettings()->SetFileName(folder.Path("hours.ini"));
    counter->IniSettings()->SetSection("S");
    for (const bool down : {false, true}) {
        for (const Integer hour : {LeastInteger, 0, GreatestInteger}) {
            for (const Integer field : {LeastInteger, 59, GreatestInteger}) {
                counter->SetTime(hour, field, field);
                // Goes back to an ordinary time after the extreme one, so that the counter is
                // running when the extreme values are loaded from the file.
                counter->SetTime(1, 0, 0);
                counter->SetCount(false);
                counter->SetCountDown(down);
                counter->SetCount(true);
                {
                    // The block ends the ini object's life before the counter reads the same file.
                    TIniFile ini(counter->IniSettings()->Path());
                    ini.WriteInteger("S", "h", hour);
                    ini.WriteInteger("S", "m", field);
                    ini.WriteInteger("S", "s", 0);
                }
                counter->IniSettings()->LoadSave(true);
                // Two steps, up or down according to the outer loop, from the time just loaded.
                Second(2);
                EXPECT_FALSE(Shown(counter).empty());
            }
        }
    }
}

TEST_F(OpHourCounter, LoadsOnItsFirstPaintAndSavesWhenFreedUnderItsName)
{
    TTempFolder folder;
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the counter looks for it.
        std::ofstream(folder.Path("hours.ini")) << "[StopUhr]\nh=5\nm=6\ns=7\n";
    }
    TForm* form = NewForm(200, 100);
    auto* counter = new TInsOpHourCounter(form);
    // No section is set in this test; the counter takes its name as the section, which is why the
    // name must match the header in the file.
    counter->SetName("StopUhr");
    counter->IniSettings()->SetUseAppDir(false);
    counter->IniSettings()->SetFileName(folder.Path("hours.ini"));
    // Turns on both halves of the test: loading at the first paint, which Pump brings about, and
    // saving in the destructor.
    counter->IniSettings()->SetAutoLoadSave(true);
    counter->SetParent(form);
    static_cast<TComponent*>(counter)->Loaded();
    form->Show();
    Pump();
    EXPECT_EQ(counter->IniSettings()->Section(), "StopUhr");
    // The three fields are compared as one sum of seconds, 18367 for 5:06:07.
    EXPECT_EQ(counter->CountHour * 3600 + counter->CountMin * 60 + counter->CountSec, 5 * 3600 + 6 * 60 + 7);

    counter->SetTime(8, 0, 0);
    // Deleted ahead of the form that owns it, so that the saved file can be read while the folder
    // still exists.
    delete counter;
    TIniFile file(folder.Path("hours.ini"));
    EXPECT_EQ(file.ReadInteger("StopUhr", "h", 0), 8);
}

}  // namespace
