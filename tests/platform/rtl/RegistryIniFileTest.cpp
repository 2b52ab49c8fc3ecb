/*
 * Checks that a registry-like key is kept as sections of one INI file, with the root and key path
 * in front of each section name. One object writes and a second, opened on the same file and key,
 * must read it back.
 */
#include "platform/rtl/RegistryIniFile.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using RegistryIniFileTest = TempFolderTest;

TEST_F(RegistryIniFileTest, KeysAreSectionsOfOneFile)
{
    const AnsiString name = Path("Registry.ini");
    TRegistryIniFile key(name, "HKEY_CURRENT_USER", "Software\\Zentavor\\");
    // The trailing backslash of the key is dropped, and an empty section means the key itself, so
    // no name ends in a backslash.
    EXPECT_EQ(key.SectionName("Window"), "HKEY_CURRENT_USER\\Software\\Zentavor\\Window");
    EXPECT_EQ(key.SectionName(""), "HKEY_CURRENT_USER\\Software\\Zentavor");
    EXPECT_EQ(key.ReadString("Window", "Left", "none"), "none");
    EXPECT_FALSE(FileExists(name));  // reading creates nothing

    key.WriteString("Window", "Left", "10");
    key.WriteString("Window\\Inner", "Top", "5");
    key.WriteString("", "Root", "r");
    key.WriteString("Other", "X", "1");
    TRegistryIniFile again(name, "HKEY_CURRENT_USER", "Software\\Zentavor");
    EXPECT_EQ(again.ReadString("Window", "Left", ""), "10");
    EXPECT_EQ(again.ReadString("", "Root", ""), "r");
    TStringList sections;
    again.ReadSections(&sections);
    // Only sections directly below the key are listed, relative to it: "Window\Inner" lies deeper,
    // and the key's own values form no entry.
    EXPECT_EQ(sections.CommaText(), "Window,Other");

    again.EraseSection("Window");  // with the sections below it
    EXPECT_FALSE(again.SectionExists("Window"));
    EXPECT_FALSE(again.SectionExists("Window\\Inner"));
    EXPECT_TRUE(again.ValueExists("Other", "X"));
    again.DeleteKey("Other", "X");
    EXPECT_FALSE(again.ValueExists("Other", "X"));
    EXPECT_EQ(again.ReadString("", "Root", ""), "r");
}
