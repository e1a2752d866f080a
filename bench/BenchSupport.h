#pragma once

#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

namespace engine::bench {

// A world that keeps its log to itself, so printing never shows up in a timing.
inline WorldSettings quietSettings() {
    WorldSettings settings;
    settings.seed = 1;
    settings.echoLog = false;
    settings.captureLog = false;
    settings.deviceLanguage = "english";
    return settings;
}

// CPU time per item, with `items` handled in every iteration; the report
// prints it in seconds with a prefix ("5.9ns").
inline benchmark::Counter timePer(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace engine::bench
