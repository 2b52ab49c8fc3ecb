/*
 * Checks the reader of Windows version records against the record of the running test program,
 * against files without one, and against damaged copies. The damaged copies are made in memory:
 * the program's block is taken as bytes, and single fields are overwritten at offsets that are
 * either fixed or found by searching for a key. A block that fails a check must raise the same
 * error as a file with no record.
 */
#include "platform/rtl/Files.h"
#include "storage/QuErrors.h"
#include "storage/QuFileVersionInfo.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Where the UTF-16 text Key starts in Block.
size_t FindWide(const std::vector<Byte>& Block, const AnsiString& Key)
{
    // Each character becomes its byte and a zero, which is UTF-16 little-endian for ASCII keys
    // only. A key that is not found gives the block's size, which is not a valid index.
    std::vector<Byte> wide;
    for (const char c : Key) wide.insert(wide.end(), {Byte(c), 0});
    return size_t(std::search(Block.begin(), Block.end(), wide.begin(), wide.end()) - Block.begin());
}

// The fixed record's value follows the root's header and key, on a four-byte boundary.
constexpr size_t FixedAt = 40;

void PutCardinal(std::vector<Byte>& Block, size_t Pos, Cardinal Value)
{
    std::memcpy(&Block[Pos], &Value, 4);
}

}  // namespace

TEST(QuFileVersionInfo, TheProgramsRecordCarriesTheProjectVersion)
{
    TQuFileVersionInfo info(GetProgramFileName());
    EXPECT_EQ(info.VersionKeyValue(9), "Zentavor");
    EXPECT_EQ(info.VersionKeyValue(10), "1.0.0.0");
    EXPECT_EQ(info.VersionKeyValue(4), info.StringValue("FileVersion"));
    EXPECT_EQ(info.VersionKeyValue(1), "") << "no Comments";
    EXPECT_EQ(info.VersionKeyValue(13), "");
    EXPECT_EQ(info.FixedInfo().dwSignature, 0xFEEF04BDu);
    // The high word is the major number and the low word the minor one: 1.0.
    EXPECT_EQ(info.FixedInfo().dwProductVersionMS, 0x00010000u);
    EXPECT_TRUE(info.FileFlags().Empty());
    ASSERT_EQ(info.LanguageCount(), 1);
    EXPECT_EQ(info.Languages(0).LangId, 0x0409);
    EXPECT_EQ(info.Languages(0).CodePage, 1252);
    // The code page is in the high word and the language in the low one: 1252 is 0x04E4, followed
    // by 0x0409.
    EXPECT_EQ(info.Translations(), std::vector<Cardinal>{0x04E40409u});
    EXPECT_EQ(info.Items()->Count(), info.ItemList()->Count());

    TVSFixedFileInfo fixed;
    EXPECT_TRUE(ReadFixedVersionInfo(GetProgramFileName(), fixed));
    EXPECT_EQ(fixed.dwFileVersionMS, info.FixedInfo().dwFileVersionMS);
}

TEST(QuFileVersionInfo, OtherFilesHaveNoRecord)
{
    TTempFolder temp;
    const AnsiString other = temp.Path("other.bin");
    WriteFileAtomically(other, "MZ");
    ExpectRaises<EQuFileVersionInfoError>([&] { TQuFileVersionInfo info(other); },
                                          "File contains no version information");
    ExpectRaises<EQuFileVersionInfoError>([&] { TQuFileVersionInfo info(temp.Path("missing")); },
                                          "The file " + temp.Path("missing") + " does not exist");
    TVSFixedFileInfo fixed;
    // Reports a missing record by its result, where the class raises.
    EXPECT_FALSE(ReadFixedVersionInfo(other, fixed));
}

TEST(QuFileVersionInfo, FlagsAreMaskedAndMalformedBlocksRefused)
{
    std::vector<Byte> block = ProgramVersionBlock();
    // The mask and the flags are the seventh and eighth 32-bit fields of the fixed record, at 24
    // and 28. 0x25 under the mask 0x05 leaves 0x05, so the special build flag is dropped.
    PutCardinal(block, FixedAt + 24, 0x05);  // the mask: debug and patched
    PutCardinal(block, FixedAt + 28, 0x25);  // debug, patched and special build
    EXPECT_EQ(TQuFileVersionInfo(block).FileFlags(), (TFileFlags{ffDebug, ffPatched}));

    const struct {
        const char* name;
        size_t at;
        Byte value;
    } broken[] = {
        {"signature", FixedAt, 0},
        {"table key", FindWide(block, "040904E4") + 2, 'G'},
        {"root key", FindWide(block, "VS_VERSION_INFO"), 'X'},
        {"length past the end", 0, 0xFF},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        std::vector<Byte> bad = block;
        bad[b.at] = b.value;
        // The length is a 16-bit field, so both bytes are set to give 65535, more than the block
        // holds.
        if (b.at == 0) bad[1] = 0xFF;
        ExpectRaises<EQuFileVersionInfoError>([&] { TQuFileVersionInfo info(bad); },
                                              "File contains no version information");
    }
}
