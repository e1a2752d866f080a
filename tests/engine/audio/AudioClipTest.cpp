/*
 * Tests reading WAV files into clips of mono float samples, and the tone generator. A Wav value
 * describes a file, write() turns it into RIFF bytes on disk, and AudioClip::loadWav reads it
 * back, giving either a clip or an error text. The fields of Wav can be set to contradict each
 * other, which is how the rejected files are made; the expected messages quote byte positions, so
 * they depend on the exact layout that write() produces.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace veradell::test {

using namespace engine;

namespace {

// The defaults describe a valid header for mono 16-bit PCM, so a test sets just what it is about.
// The data is raw bytes and is not checked against the other fields.
struct Wav {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::vector<std::uint8_t> data;
    bool withFmt = true;
    std::size_t cutBytes = 0; // bytes removed from the end of the file
};

// RIFF stores the low byte first: 0x1234 is written as 0x34, 0x12. The cast drops the upper bits.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Takes exactly four characters without the closing zero, which is why "fmt " needs its trailing
// space.
void putId(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

std::filesystem::path write(const std::string& name, const Wav& wav) {
    std::vector<std::uint8_t> body;
    putId(body, "WAVE");
    putId(body, "LIST"); // an unknown, odd-sized chunk before fmt: skipped with its padding
    // The declared size is 3, but four bytes follow: chunks start at even positions and the
    // padding byte is not counted. A reader that forgot it would look for the next chunk one byte
    // early.
    put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
    if (wav.withFmt) {
        putId(body, "fmt ");
        put32(body, 16);
        put16(body, wav.tag);
        put16(body, wav.channels);
        put32(body, wav.rate);
        // Bytes in one frame, a sample for every channel: 2 channels of 16 bits give 4, and at
        // 8000 frames a second 32000 bytes a second.
        const std::uint16_t align = static_cast<std::uint16_t>(wav.channels * wav.bits / 8);
        put32(body, wav.rate * align);
        put16(body, align);
        put16(body, wav.bits);
    }
    // With a fmt chunk this lands at byte 48 of the file: 12 for the RIFF header, 12 for LIST, 24
    // for fmt. The samples start at byte 56.
    putId(body, "data");
    put32(body, static_cast<std::uint32_t>(wav.data.size()));
    body.insert(body.end(), wav.data.begin(), wav.data.end());

    std::vector<std::uint8_t> file;
    putId(file, "RIFF");
    // Counts what follows this field, from "WAVE" on, so it is 8 less than the file's size.
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    // Cutting comes last, so the sizes already written still promise the full data. cutBytes must
    // not exceed the file's size, or the unsigned subtraction would wrap.
    file.resize(file.size() - wav.cutBytes);

    // The temporary folder is shared, so each test uses a file name of its own.
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

std::vector<std::uint8_t> pcm16(std::initializer_list<std::int16_t> values) {
    std::vector<std::uint8_t> out;
    // The cast keeps the bit pattern of negative values: -32768 becomes 0x8000, stored as 0x00,
    // 0x80.
    for (std::int16_t v : values) put16(out, static_cast<std::uint16_t>(v));
    return out;
}

TEST(AudioClipTest, sixteenBitStereoIsMixedToMono) {
    Wav wav;
    wav.channels = 2;
    // Four frames of left and right, averaged and divided by 32768: (16384 + 0) / 2 gives 0.25,
    // two times -32768 gives -1, and (0 + 32767) / 2 just under 0.5. Length counts frames, not
    // single values, hence 4 / 8000.
    wav.data = pcm16({16384, 0, -32768, -32768, 0, 32767, 0, 0});
    const auto load = AudioClip::loadWav(write("door_open.wav", wav));
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.clip->name, "door_open");
    // The clip still reports the file's two channels although its samples are mixed down to one.
    EXPECT_EQ(load.clip->channels, 2);
    EXPECT_EQ(load.clip->frequency, 8000);
    EXPECT_FLOAT_EQ(load.clip->length, 4.0f / 8000.0f);
    ASSERT_EQ(load.clip->samples.size(), 4u);
    EXPECT_FLOAT_EQ(load.clip->samples[0], 0.25f);
    EXPECT_FLOAT_EQ(load.clip->samples[1], -1.0f);
    EXPECT_NEAR(load.clip->samples[2], 0.5f, 1e-4f);
}

TEST(AudioClipTest, eightBitMonoIsCentredOn128) {
    Wav wav;
    wav.bits = 8;
    wav.rate = 11025;
    // 8-bit samples are unsigned, so 128 is silence and a value v becomes (v - 128) / 128: 255
    // gives 127/128 and 0 gives -1. Three bytes also make an odd-sized last chunk, written without
    // padding, which must still load.
    wav.data = {128, 255, 0};
    const auto load = AudioClip::loadWav(write("tick.wav", wav));
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.clip->samples, (std::vector<float>{0.0f, 127.0f / 128.0f, -1.0f}));
    EXPECT_FLOAT_EQ(load.clip->length, 3.0f / 11025.0f);
}

struct BadWav {
    const char* file;
    Wav wav;
    const char* fault;
};

// Shows the file name for a failed case, since the test names themselves carry just an index.
void PrintTo(const BadWav& c, std::ostream* os) { *os << c.file; }

class AudioClipRejectTest : public ::testing::TestWithParam<BadWav> {};

TEST_P(AudioClipRejectTest, aBadFileIsRejectedNamingTheFileAndTheFault) {
    const BadWav& c = GetParam();
    const auto path = write(c.file, c.wav);
    const auto load = AudioClip::loadWav(path);
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find(path.string()), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.fault), std::string::npos) << load.error;
}

// Starts from four valid 16-bit samples, 8 bytes, and applies one change. It takes a plain
// function pointer, so the lambdas passed in cannot capture anything.
Wav with(void (*change)(Wav&)) {
    Wav wav;
    wav.data = pcm16({1, 2, 3, 4});
    change(wav);
    return wav;
}

// Each case breaks one thing. An uncut file has 56 + 8 = 64 bytes, so cutting 3 leaves 5 of the 8
// data bytes, and cutting 8 + 50 leaves 6 bytes, less than the 12 of a RIFF/WAVE header.
INSTANTIATE_TEST_SUITE_P(Cases, AudioClipRejectTest,
                         ::testing::Values(BadWav{"cut.wav", with([](Wav& w) { w.cutBytes = 3; }),
                                                  "chunk 'data' at byte 48 declares 8 bytes but only 5 remain"},
                                           BadWav{"stub.wav", with([](Wav& w) { w.cutBytes = w.data.size() + 50; }),
                                                  "too short for a RIFF/WAVE header"},
                                           BadWav{"float.wav", with([](Wav& w) { w.tag = 3; }),
                                                  "format tag 3 is not PCM"},
                                           BadWav{"deep.wav", with([](Wav& w) {
                                                      w.bits = 24;
                                                      // Two whole frames of 3 bytes, so that the sample
                                                      // size is the one thing wrong.
                                                      w.data.resize(6);
                                                  }),
                                                  "24 bits per sample"},
                                           BadWav{"surround.wav", with([](Wav& w) {
                                                      w.channels = 6;
                                                      // One whole frame of 6 channels with 2 bytes each,
                                                      // so the channel count is the fault and not the
                                                      // length.
                                                      w.data.resize(12);
                                                  }),
                                                  "6 channels"},
                                           BadWav{"nofmt.wav", with([](Wav& w) { w.withFmt = false; }),
                                                  "'data' chunk comes before the 'fmt ' chunk"},
                                           BadWav{"ragged.wav", with([](Wav& w) {
                                                      w.channels = 2;
                                                      // One and a half frames of 4 bytes.
                                                      w.data.resize(6);
                                                  }),
                                                  "not a whole number of 4-byte frames"}));

TEST(AudioClipTest, aMissingOrForeignFileIsRejected) {
    const auto missing = std::filesystem::path(::testing::TempDir()) / "absent.wav";
    EXPECT_EQ(AudioClip::loadWav(missing).error, missing.string() + ": cannot open the file");

    const auto text = std::filesystem::path(::testing::TempDir()) / "notes.wav";
    // The text is longer than a RIFF header, so it is refused for its first bytes and not for
    // being short.
    std::ofstream(text) << "these are not the samples you want";
    EXPECT_EQ(AudioClip::loadWav(text).error, text.string() + ": not a RIFF file");
}

TEST(AudioClipTest, aToneIsASineOfTheGivenLength) {
    // 22050 / 441 = 50 samples a period, and half a second is 11025 samples.
    const auto clip = AudioClip::tone("beep", 441.0f, 0.5f, 22050);
    EXPECT_EQ(clip->name, "beep");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    ASSERT_EQ(clip->samples.size(), 11025u);
    // 50 samples a period: a peak a quarter in, a trough three quarters in.
    EXPECT_NEAR(clip->samples[0], 0.0f, 1e-6f);
    // Sample 12 of the fourth period is at 12 / 50 of a turn, 86.4°, whose sine is 0.998; sample
    // 37 lies half a period later and gives the negative of it.
    EXPECT_NEAR(clip->samples[12 + 50 * 3], 0.998f, 2e-3f);
    EXPECT_NEAR(clip->samples[37 + 50 * 3], -0.998f, 2e-3f);
}

} // namespace
} // namespace veradell::test
