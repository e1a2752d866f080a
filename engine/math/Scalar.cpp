/*
 * Out-of-line scalar helpers: one step of a damped spring, rounding with ties to even, and the
 * exception the vectors' index operators raise.
 */
#include "engine/math/Scalar.h"

#include <stdexcept>
#include <string>

namespace engine::math {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    // Cheap, accurate stand-in for exp(-omega * deltaTime).
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float originalTarget = target;
    // maxSpeed works by moving the goal: the spring is pulled towards a point at most maxChange
    // away, while originalTarget keeps the real one for the overshoot test.
    float maxChange = maxSpeed * smoothTime;
    float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;

    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Stop at the target rather than swing past it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float roundHalfEven(float f) {
    float below = std::floor(f);
    float fraction = f - below;
    if (fraction < 0.5f) return below;
    if (fraction > 0.5f) return below + 1.0f;
    // Exactly halfway: 2.5 has below 2, even, and stays 2; 3.5 has below 3 and becomes 4.
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

namespace detail {

void throwIndexOutOfRange(const char* type, int index, int count) {
    throw std::out_of_range(std::string(type) + " index " + std::to_string(index) + " is outside 0.." +
                            std::to_string(count - 1));
}

} // namespace detail
} // namespace engine::math
