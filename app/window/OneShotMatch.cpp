/*
 * Pairs two ordered lists of one-shots in one greedy forward pass, so matched indices strictly
 * rise and no earlier shot serves twice.
 */
#include "app/window/OneShotMatch.h"

#include <cstddef>

namespace app {
namespace {

// Positions carried through float additions.
constexpr float kTimeTolerance = 1e-4f;

bool continues(const ShotTrace& earlier, const ShotTrace& now) {
    return earlier.clip == now.clip && now.time >= earlier.time - kTimeTolerance;
}

} // namespace

std::vector<int> matchOneShots(std::span<const ShotTrace> previous, std::span<const ShotTrace> current) {
    std::vector<int> matches(current.size(), -1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        std::size_t j = next;
        while (j < previous.size() && !continues(previous[j], current[i])) ++j;
        // `next` stays put here, so earlier shots passed over remain open to the following current
        // ones.
        if (j == previous.size()) continue;
        matches[i] = static_cast<int>(j);
        next = j + 1;
    }
    return matches;
}

} // namespace app
