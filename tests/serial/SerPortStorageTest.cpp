/*
 * Stores port settings in an INI section or a registry key, loads them back, and checks the exact
 * lines, their order and the treatment of missing or unreadable values. Ports are compared as
 * text: Stored writes a port to an empty in-memory INI file and returns the lines of its section.
 * ChangeEverything moves the settings off their defaults first, so a value lost on the way shows
 * up as a difference. The port's name selects the INI section, and SetStoredProps selects which
 * groups of keys take part, so both are set before storing or loading.
 */
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/RegistryIniFile.h"
#include "platform/rtl/StringList.h"
#include "tests/serial/SerialTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Returns the Key=Value lines in the order in which the section holds them, which lets a test
// check the order of writing too.
std::vector<AnsiString> SectionLines(TMemIniFile& ini, const AnsiString& section)
{
    TStringList lines;
    ini.ReadSectionValues(section, &lines);
    std::vector<AnsiString> result;
    for (Integer i = 0; i < lines.Count(); ++i) result.push_back(lines[i]);
    return result;
}

// The section name is not part of the result, only its lines are.
std::vector<AnsiString> Stored(TSerPort& port)
{
    TMemIniFile ini("");
    port.StoreIniFile(&ini);
    return SectionLines(ini, port.Name());
}

// A port with a value other than the default in every stored setting.
void ChangeEverything(TSerPort& port)
{
    port.SetPort("ttyUSB3");
    // brCustom is what brings the CustomBaudRate line into the stored text; with a listed rate
    // such as 9600 that line is left out.
    port.SetBaudRate(brCustom);
    port.SetCustomBaudRate(250000);
    port.SetStopBits(sbTwoStopBits);
    port.SetDataBits(dbSeven);
    port.SetEventChar('\r');
    port.SetDiscardNull(true);
    port.Parity()->SetBits(prMark);
    port.Parity()->SetCheck(true);
    port.Parity()->SetReplace(true);
    port.Parity()->SetReplaceChar('?');
    port.Buffer()->SetOutputSize(512);
    port.Buffer()->SetInputSize(4096);
    port.Timeouts()->SetReadInterval(10);
    port.Timeouts()->SetReadTotalConstant(20);
    port.Timeouts()->SetReadTotalMultiplier(30);
    port.Timeouts()->SetWriteTotalConstant(40);
    port.Timeouts()->SetWriteTotalMultiplier(50);
    TSerFlowControl* flow = port.FlowControl();
    flow->SetControlRTS(rtsToggle);
    flow->SetControlDTR(dtrHandshake);
    flow->SetDSRSensitivity(true);
    flow->SetOutCTSFlow(true);
    flow->SetOutDSRFlow(true);
    flow->SetTxContinueOnXoff(true);
    flow->SetXonXoffIn(true);
    flow->SetXonXoffOut(true);
    // 0x93 is 147, outside ASCII, and is stored as #147, while the printable 'A' is stored as
    // itself. The two characters cover both written forms.
    flow->SetXoffChar('\x93');
    flow->SetXonChar('A');
}

const TStoredProps kAllGroups{spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers};

TEST(SerPortStorage, GroupsAndKeysAreWrittenInTheirOrderAndForm)
{
    TSerPort port(nullptr);
    port.SetName("SerPort1");
    ChangeEverything(port);
    port.SetStoredProps(kAllGroups);
    // The groups come out as basic, others, parity, buffer, timeouts and flow control, which is
    // not the order in which kAllGroups names them. A control character is written as # and its
    // decimal code, so '\r' becomes #13, while '?' stays as it is.
    const std::vector<AnsiString> expected{
        "Port=ttyUSB3",
        "BaudRate=Custom",
        "CustomBaudRate=250000",
        "StopBits=2",
        "DataBits=7",
        "Parity=Mark",
        "FlowControl=Custom",
        "EventChar=#13",
        "DiscardNull=Yes",
        "Parity.Check=Yes",
        "Parity.Replace=Yes",
        "Parity.ReplaceChar=?",
        "Buffer.OutputSize=512",
        "Buffer.InputSize=4096",
        "Timeouts.ReadInterval=10",
        "Timeouts.ReadTotalConstant=20",
        "Timeouts.ReadTotalMultiplier=30",
        "Timeouts.WriteTotalConstant=40",
        "Timeouts.WriteTotalMultiplier=50",
        "FlowControl.ControlRTS=Toggle",
        "FlowControl.ControlDTR=Handshake",
        "FlowControl.DSRSensitivity=Yes",
        "FlowControl.OutCTSFlow=Yes",
        "FlowControl.OutDSRFlow=Yes",
        "FlowControl.TxContinueOnXoff=Yes",
        "FlowControl.XonXoffIn=Yes",
        "FlowControl.XonXoffOut=Yes",
        "FlowControl.XoffChar=#147",
        "FlowControl.XonChar=A",
    };
    EXPECT_EQ(Stored(port), expected);
}

TEST(SerPortStorage, OnlyTheChosenGroupsAreWritten)
{
    // These ports keep their initial settings, so the lines also pin the defaults. An empty set of
    // groups writes no line.
    const std::pair<TStoredProps, std::vector<AnsiString>> cases[] = {
        {TStoredProps{}, {}},
        {TStoredProps{spBasic},
         {"Port=COM1", "BaudRate=9600", "StopBits=1", "DataBits=8", "Parity=None", "FlowControl=None"}},
        {TStoredProps{spOthers, spBuffer},
         {"EventChar=#0", "DiscardNull=No", "Buffer.OutputSize=1024", "Buffer.InputSize=1024"}},
    };
    for (const auto& [groups, lines] : cases) {
        TSerPort port(nullptr);
        port.SetName("Port2");
        port.SetStoredProps(groups);
        EXPECT_EQ(Stored(port), lines);
    }
}

TEST(SerPortStorage, LoadingGivesBackWhatWasStored)
{
    TSerPort source(nullptr);
    source.SetName("SerPort1");
    ChangeEverything(source);
    source.SetStoredProps(kAllGroups);
    TMemIniFile ini("");
    source.StoreIniFile(&ini);

    TCountingPort target(nullptr);
    target.SetName("SerPort1");
    target.SetStoredProps(kAllGroups);
    target.LoadIniFile(&ini);
    EXPECT_EQ(Stored(target), Stored(source));
    // Equal text shows only that the values arrived, so the counter is checked as well.
    EXPECT_GT(target.LineApplied, 0);
}

// The registry variant keeps the values in the key itself, which lives in the registry's INI file; a value
// the key does not hold leaves the setting alone.
TEST(SerPortStorage, ThePortGoesThroughARegistryKeyAndBack)
{
    TTempFolder folder;
    const AnsiString file = folder.Path("Registry.ini");
    TSerPort source(nullptr);
    source.SetName("SerPort1");
    ChangeEverything(source);
    source.SetStoredProps(kAllGroups);
    {
        // The inner scope destroys this key before the file is opened again below, so the second
        // reader sees what was stored.
        TRegistryIniFile key(file, "HKEY_CURRENT_USER", "Software\\Zentavor\\Port");
        source.StoreRegistry(&key);
    }
    TMemIniFile ini(file);
    EXPECT_EQ(SectionLines(ini, "HKEY_CURRENT_USER\\Software\\Zentavor\\Port"), Stored(source));

    TRegistryIniFile key(file, "HKEY_CURRENT_USER", "Software\\Zentavor\\Port");
    TCountingPort target(nullptr);
    // The name differs from the source's on purpose: the registry variant reads from the key
    // itself, so the port's name must not matter.
    target.SetName("Other");
    target.SetStoredProps(kAllGroups);
    target.LoadRegistry(&key);
    target.SetName("SerPort1");
    EXPECT_EQ(Stored(target), Stored(source));
    EXPECT_GT(target.LineApplied, 0);

    // With these two values gone, the port set up below has to keep its own ttyACM1 and 2048.
    // OutputSize is still in the key and changes from the default 1024 to 512, which proves that
    // the load took place.
    key.DeleteKey("", "Port");
    key.DeleteKey("", "Buffer.InputSize");
    TSerPort kept(nullptr);
    kept.SetName("SerPort1");
    kept.SetStoredProps(kAllGroups);
    kept.SetPort("ttyACM1");
    kept.Buffer()->SetInputSize(2048);
    kept.LoadRegistry(&key);
    EXPECT_EQ(kept.Port(), "ttyACM1");
    EXPECT_EQ(kept.Buffer()->InputSize(), 2048);
    EXPECT_EQ(kept.Buffer()->OutputSize(), 512);
}

TEST(SerPortStorage, LoadingKeepsCurrentValuesForMissingKeysAndFallsBackOnUnknownTexts)
{
    // An unknown word falls back to a default: "fast" gives 9600 although the port was at 115200,
    // and "sometimes" gives rtsDisable. An unreadable number such as "abc" keeps the current 2048,
    // and the missing Port key keeps ttyACM0. "mark" in lower case is still recognised, and the
    // malformed #x gives character 0.
    TStringList lines;
    lines.SetText(
        "[P]\nBaudRate=fast\nStopBits=1.5\nDataBits=9\nParity=mark\nFlowControl=both\nEventChar=#x\n"
        "Buffer.InputSize=abc\nTimeouts.ReadInterval=25\nFlowControl.ControlRTS=sometimes\n"
        "FlowControl.XonChar=#200\n");
    TMemIniFile ini("");
    ini.SetStrings(&lines);

    TSerPort port(nullptr);
    port.SetName("P");
    port.SetStoredProps(kAllGroups);
    port.SetPort("ttyACM0");
    port.SetBaudRate(br115200);
    port.SetEventChar('x');
    port.Buffer()->SetInputSize(2048);
    port.FlowControl()->SetControlRTS(rtsEnable);
    port.LoadIniFile(&ini);

    EXPECT_EQ(port.Port(), "ttyACM0");
    EXPECT_EQ(port.BaudRate(), br9600);
    EXPECT_EQ(port.StopBits(), sbOne5StopBits);
    EXPECT_EQ(port.DataBits(), dbEight);
    EXPECT_EQ(port.Parity()->Bits(), prMark);
    EXPECT_EQ(port.EventChar(), '\0');
    EXPECT_EQ(port.Buffer()->InputSize(), 2048);
    EXPECT_EQ(port.Timeouts()->ReadInterval(), 25);
    EXPECT_EQ(port.FlowControl()->ControlRTS(), rtsDisable);
    // Where char is signed, the code 200 reads as -56, so it is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned char>(port.FlowControl()->XonChar()), 200);
}

TEST(SerPortStorage, CustomRateIsReadOnlyForACustomRateAndDefaultsTo9600)
{
    TStringList lines;
    lines.SetText("[P]\nBaudRate=Custom\n");
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    TSerPort port(nullptr);
    port.SetName("P");
    // Unlike other missing keys, a missing CustomBaudRate does not keep the current value: 31250
    // is replaced by 9600.
    port.SetCustomBaudRate(31250);
    port.LoadIniFile(&ini);
    EXPECT_EQ(port.BaudRate(), brCustom);
    EXPECT_EQ(port.CustomBaudRate(), 9600);

    // With a listed rate the CustomBaudRate line is ignored, so the 9600 left by the first load
    // stays and 31250 is not taken.
    lines.SetText("[P]\nBaudRate=300\nCustomBaudRate=31250\n");
    ini.SetStrings(&lines);
    port.LoadIniFile(&ini);
    EXPECT_EQ(port.BaudRate(), br300);
    EXPECT_EQ(port.CustomBaudRate(), 9600);
}

}  // namespace
