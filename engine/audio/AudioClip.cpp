/*
 * Builds clips from a computed sine or from a RIFF/WAVE file read whole into memory. Loading walks
 * the chunks in file order, takes the format from 'fmt ' and the byte range from 'data', then
 * averages the channels of each frame into one float. Faults it detects come back as a null clip
 * with a message that starts with the path. The byte readers check no bounds, so the loader must
 * prove a range before calling them.
 */
#include "engine/audio/AudioClip.h"

#include "engine/math/Scalar.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace engine {
namespace {

struct WavFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// Little-endian whatever the host's byte order: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t readU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // Each byte is widened to unsigned before its shift; 128 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The view points into `bytes`, so it must not outlive them.
std::string_view fourCc(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return {reinterpret_cast<const char*>(bytes.data() + at), 4};
}

// Empty when the format is one we can play.
std::string checkFormat(const WavFormat& f) {
    if (f.tag != 1) return "format tag " + std::to_string(f.tag) + " is not PCM; only 8- or 16-bit PCM is supported";
    if (f.channels != 1 && f.channels != 2)
        return std::to_string(f.channels) + " channels; only mono or stereo is supported";
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16)
        return std::to_string(f.bitsPerSample) + " bits per sample; only 8 or 16 are supported";
    if (f.sampleRate == 0) return "sample rate is 0";
    // 16-bit stereo needs 2 * 16 / 8 = 4. This also rules out 0, which the loader later divides
    // by.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8)
        return "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
               " channels of " + std::to_string(f.bitsPerSample) + " bits";
    return {};
}

float sampleAt(const std::vector<std::uint8_t>& bytes, std::size_t at, int bits) {
    // 8-bit samples are unsigned with silence at 128, so 0 gives -1 and 255 about 0.992; 16-bit
    // ones are signed.
    if (bits == 8) return (static_cast<float>(bytes[at]) - 128.0f) / 128.0f;
    return static_cast<float>(static_cast<std::int16_t>(readU16(bytes, at))) / 32768.0f;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float hz, float seconds, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    clip->frequency = frequency;
    const auto count = static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * frequency));
    clip->samples.resize(count);
    // Phase advance per sample, in radians: 441 Hz at 22050 gives 2 pi / 50, a cycle of 50
    // samples.
    const double step = 2.0 * math::kPi * hz / frequency;
    for (std::size_t i = 0; i < count; ++i) clip->samples[i] = static_cast<float>(std::sin(step * i));
    return clip;
}

AudioClipLoad AudioClip::loadWav(const std::filesystem::path& path) {
    const std::string where = path.string() + ": ";
    auto fail = [&](const std::string& what) { return AudioClipLoad{nullptr, where + what}; };

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open the file");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    if (bytes.size() < 12) return fail("too short for a RIFF/WAVE header (" + std::to_string(bytes.size()) + " bytes)");
    if (fourCc(bytes, 0) != "RIFF") return fail("not a RIFF file");
    if (fourCc(bytes, 8) != "WAVE") return fail("RIFF form is '" + std::string(fourCc(bytes, 8)) + "', not 'WAVE'");

    std::optional<WavFormat> format;
    std::size_t dataAt = 0;
    std::size_t dataSize = 0;
    bool haveData = false;
    std::size_t at = 12;
    // Stops at the first 'data' chunk; whatever follows it is not looked at.
    while (at < bytes.size() && !haveData) {
        if (bytes.size() - at < 8) return fail("chunk header at byte " + std::to_string(at) + " is cut short");
        const std::string id(fourCc(bytes, at));
        const std::size_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction so a huge size cannot wrap a sum; the header check above keeps
        // `body` within the file.
        if (size > bytes.size() - body)
            return fail("chunk '" + id + "' at byte " + std::to_string(at) + " declares " + std::to_string(size) +
                        " bytes but only " + std::to_string(bytes.size() - body) + " remain");
        if (id == "fmt ") {
            // A longer 'fmt ' is accepted and its extra bytes are skipped.
            if (size < 16) return fail("'fmt ' chunk is " + std::to_string(size) + " bytes; at least 16 are needed");
            WavFormat f;
            f.tag = readU16(bytes, body);
            f.channels = readU16(bytes, body + 2);
            f.sampleRate = readU32(bytes, body + 4);
            f.blockAlign = readU16(bytes, body + 12);
            f.bitsPerSample = readU16(bytes, body + 14);
            // Checked before it is stored, so a set `format` is one the decoding below can handle.
            if (std::string fault = checkFormat(f); !fault.empty()) return fail(fault);
            format = f;
        } else if (id == "data") {
            if (!format) return fail("'data' chunk comes before the 'fmt ' chunk");
            dataAt = body;
            dataSize = size;
            haveData = true;
        }
        // A body at 20 with size 17 puts the next chunk at 38. If the last pad byte is absent,
        // `at` lands one past the end and the loop simply ends.
        at = body + size + (size & 1u); // chunks are padded to an even size
    }
    if (!format) return fail("no 'fmt ' chunk");
    if (!haveData) return fail("no 'data' chunk");
    // An empty 'data' chunk passes and gives a clip with no samples and length 0.
    if (dataSize % format->blockAlign != 0)
        return fail("'data' chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
                    std::to_string(format->blockAlign) + "-byte frames");

    auto clip = std::make_shared<AudioClip>();
    clip->name = path.stem().string();
    clip->frequency = static_cast<int>(format->sampleRate);
    clip->channels = format->channels;
    const std::size_t frames = dataSize / format->blockAlign;
    const std::size_t bytesPerSample = format->bitsPerSample / 8;
    clip->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t frame = dataAt + i * format->blockAlign;
        float sum = 0.0f;
        for (std::size_t c = 0; c < format->channels; ++c)
            sum += sampleAt(bytes, frame + c * bytesPerSample, format->bitsPerSample);
        // Averaging rather than summing keeps the mix in -1..1: 0.5 and -0.1 give 0.2.
        clip->samples[i] = sum / static_cast<float>(format->channels);
    }
    clip->length = static_cast<float>(static_cast<double>(frames) / format->sampleRate);
    return {clip, {}};
}

} // namespace engine
