/*
 * Builds small WAVE images in memory and checks how the wave code reads, stores, packs and plays
 * them. WaveBytes makes the bytes, and Fill puts them into a memory stream and rewinds it before
 * the calls under test read it. The playing test reads its results back from the headless backend,
 * whose list of played modes may already hold entries, so it compares only the ones it added.
 */
#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvWave.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// A RIFF WAVE header with its format chunk, then Samples bytes of data.
std::vector<Byte> WaveBytes(Word formatTag, Word channels, Cardinal rate, Word blockAlign, size_t samples = 4)
{
    std::vector<Byte> b;
    // Writes the low n bytes of v, lowest first, as RIFF numbers are stored: put(8000, 4) appends
    // 40 1F 00 00 in hex.
    auto put = [&](Cardinal v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<Byte>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The size field leaves out the tag and itself. With the default 4 data bytes the image is 48
    // bytes long and this field holds 40, which the first test compares with Bytes.size() - 8.
    put(static_cast<Cardinal>(36 + samples), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(formatTag, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * blockAlign, 4);
    put(blockAlign, 2);
    put(16, 2);
    tag("data");
    put(static_cast<Cardinal>(samples), 4);
    b.insert(b.end(), samples, 0x80);
    return b;
}

// Clearing first drops what a longer earlier image left behind. The rewind is needed because
// writing leaves the position at the end. An empty vector skips the write, since its data() may be
// null, and leaves an empty stream.
void Fill(TMemoryStream& stream, const std::vector<Byte>& bytes)
{
    stream.Clear();
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    stream.SetPosition(0);
}

}  // namespace

TEST(ZvWave, GetWaveDataReadsTheFormat)
{
    // The third case, format tag 3 with six channels, still counts as a valid wave, but it reports
    // 0 channels and is not PCM.
    struct TCase {
        std::vector<Byte> Bytes;
        bool Valid;
        Byte Channels;
        bool Pcm;
    } cases[] = {
        {WaveBytes(1, 1, 8000, 2), true, 1, true},
        {WaveBytes(1, 2, 44100, 4), true, 2, true},
        {WaveBytes(3, 6, 48000, 24), true, 0, false},
    };
    for (const TCase& c : cases) {
        TMemoryStream stream;
        Fill(stream, c.Bytes);
        // Starting in the middle of the header shows that GetWaveData reads from the beginning
        // wherever the stream stands, and that it leaves the position at 0.
        stream.SetPosition(10);
        TZvWaveInfo info;
        EXPECT_EQ(GetWaveData(&stream, info), c.Valid) << &c - cases;
        EXPECT_EQ(stream.Position(), 0);
        EXPECT_EQ(info.Channels, c.Channels) << &c - cases;
        EXPECT_EQ(info.Pcm, c.Pcm) << &c - cases;
        EXPECT_EQ(info.RiffSize, c.Bytes.size() - 8) << &c - cases;
    }
    TZvWaveInfo info;
    std::vector<Byte> notWave = WaveBytes(1, 1, 8000, 2);
    // Byte 8 is the W of WAVE. A wrong tag or a null stream gives false, whereas the four-byte
    // stream below, too short for a header, raises an exception whose message names the stream's
    // class.
    notWave[8] = 'X';
    TMemoryStream stream;
    Fill(stream, notWave);
    EXPECT_FALSE(GetWaveData(&stream, info));
    EXPECT_FALSE(GetWaveData(nullptr, info));
    Fill(stream, {'R', 'I', 'F', 'F'});
    try {
        GetWaveData(&stream, info);
        ADD_FAILURE() << "no error";
    } catch (const EZvErrorCheckingWave& e) {
        EXPECT_EQ(e.Message(), "GetWaveData: Datei TMemoryStream kann nicht geöffnet werden");
    }
}

TEST(ZvWave, LoadingChecksTheDataAndItsSize)
{
    TZvWave wave(nullptr);
    Integer changes = 0;
    wave.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    TMemoryStream stream;
    Fill(stream, WaveBytes(1, 1, 8000, 2));
    wave.LoadFromStream(&stream);
    EXPECT_EQ(wave.Size(), stream.Size());
    EXPECT_EQ(changes, 1);

    std::vector<Byte> junk(60, 'x');
    Fill(stream, junk);
    try {
        wave.LoadFromStreamSized(60, &stream);
        ADD_FAILURE() << "no error";
    } catch (const EZvInvalidWave& e) {
        EXPECT_EQ(e.Message(), "TZvWave: Datei TMemoryStream kann nicht geöffnet werden");
    }
    // The process id keeps test runs going on at the same time from sharing the file. Loading from
    // a file puts the file name in the message where loading from a stream puts the class name.
    const AnsiString junkFile = "/tmp/zvwave_junk_" + AnsiString(std::to_string(getpid())) + ".wav";
    stream.SaveToFile(junkFile);
    try {
        wave.LoadFromFile(junkFile);
        ADD_FAILURE() << "no error";
    } catch (const EZvInvalidWave& e) {
        EXPECT_EQ(e.Message(), "TZvWave: Datei " + junkFile + " kann nicht geöffnet werden");
    }
    std::remove(junkFile.c_str());
    Fill(stream, WaveBytes(1, 1, 8000, 2));
    // Asking for 49 bytes of a 48-byte stream raises, and the wave is not left empty by it. An
    // empty stream is different: asking it for 10 bytes raises nothing and empties the wave.
    EXPECT_THROW(wave.LoadFromStreamSized(stream.Size() + 1, &stream), EReadError);
    EXPECT_FALSE(wave.IsEmpty());
    Fill(stream, {});
    wave.LoadFromStreamSized(10, &stream);
    EXPECT_TRUE(wave.IsEmpty());

    TZvWave copy(nullptr);
    Fill(stream, WaveBytes(1, 2, 8000, 4));
    wave.LoadFromStream(&stream);
    TMemoryStream packed;
    wave.SaveToCompressedStream(&packed);
    packed.SetPosition(0);
    copy.LoadFromCompressedStream(&packed);
    EXPECT_EQ(copy.Size(), wave.Size());
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(ZvWave, PlayModesReachTheBackend)
{
    THeadlessBackend* backend = HeadlessBackend();
    ASSERT_NE(backend, nullptr);
    TZvWave wave(nullptr);
    EXPECT_FALSE(wave.Play(1));
    TMemoryStream stream;
    Fill(stream, WaveBytes(1, 1, 8000, 2));
    wave.LoadFromStream(&stream);
    // Only the entries past this count belong to this test. The size is asserted before the range
    // is built, so the iterators below stay within the list.
    const size_t before = backend->PlayedModes().size();
    // 1 plays once and 2 loops; 0 and the unlisted 7 both arrive at the backend as Wait.
    for (Integer mode : {1, 2, 0, 7}) EXPECT_TRUE(wave.Play(mode));
    ASSERT_EQ(backend->PlayedModes().size(), before + 4);
    const std::vector<TSoundMode> modes(backend->PlayedModes().begin() + static_cast<long>(before),
                                        backend->PlayedModes().end());
    EXPECT_EQ(modes, (std::vector<TSoundMode>{TSoundMode::Once, TSoundMode::Loop, TSoundMode::Wait, TSoundMode::Wait}));
    backend->SetSoundOutput(false);
    EXPECT_FALSE(wave.Play(1));
    // Switched on again because the backend comes from HeadlessBackend() and not from this test,
    // so later tests may use the same one.
    backend->SetSoundOutput(true);
}

TEST(ZvWave, WaveItemsKeepTheirSoundInRecords)
{
    TZvWaveList list(nullptr);
    auto* item = list.Items(list.Add(nullptr));
    TMemoryStream stream;
    Fill(stream, WaveBytes(1, 1, 8000, 2));
    item->Wave()->LoadFromStream(&stream);
    // The second item gets no sound. It must still come back as an empty item in its place, so the
    // count after loading is 2.
    list.Add(nullptr);
    TMemoryStream saved;
    list.SaveToStream(&saved, false);
    saved.SetPosition(0);
    TZvWaveList back(nullptr);
    back.LoadFromStream(&saved, false);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(0)->Wave()->Size(), stream.Size());
    EXPECT_TRUE(back.Items(1)->Wave()->IsEmpty());
}
