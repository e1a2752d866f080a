// Tells whether a PNG shows a picture rather than one flat colour: the
// screenshot smoke test runs it on what the window wrote. Exit status 0 for
// a picture, 1 for a blank or unreadable file, 2 for a bad command line.

#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <map>

namespace {

// A blank frame is one colour nearly everywhere; a drawn one is not.
constexpr double kMostCommonColourLimit = 0.99;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veradell_picture_check FILE.png\n");
        return 2;
    }
    const char* file = argv[1];
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(file, &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "picture check: cannot read %s: %s\n", file, stbi_failure_reason());
        return 1;
    }
    std::map<std::uint32_t, std::size_t> counts;
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < total; ++i) {
        const unsigned char* p = pixels + i * 3;
        ++counts[(std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]];
    }
    stbi_image_free(pixels);

    std::size_t mostCommon = 0;
    for (const auto& [colour, count] : counts)
        if (count > mostCommon) mostCommon = count;
    const double share = total ? static_cast<double>(mostCommon) / static_cast<double>(total) : 1.0;
    std::printf("%s: %dx%d, %zu colours, the most common covers %.1f%%\n", file, width, height, counts.size(),
                share * 100.0);
    if (share > kMostCommonColourLimit) {
        std::fprintf(stderr, "picture check: %s is blank\n", file);
        return 1;
    }
    return 0;
}
