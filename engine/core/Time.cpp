/*
 * Each call looks up the newest living world and goes straight to that world's clock, so nothing
 * carries over between worlds, and a call made while no world lives throws MissingReference.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {

TimeState& now() { return World::current().time(); }

} // namespace

float Time::delta() { return now().delta; }
float Time::unscaledDelta() { return now().unscaledDelta; }
float Time::fixedDelta() { return now().fixedDelta; }
float Time::timeScale() { return now().timeScale; }
// A negative scale is stored as 0, so setTimeScale(-2) pauses scaled time.
void Time::setTimeScale(float scale) { now().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::sinceStart() { return static_cast<float>(now().sinceStart); }
float Time::realSinceStart() { return static_cast<float>(now().realSinceStart); }
std::uint64_t Time::frameCount() { return now().frameCount; }
int Time::targetFrameRate() { return now().targetFrameRate; }
void Time::setTargetFrameRate(int rate) { now().targetFrameRate = rate; }

} // namespace engine
