#pragma once

#include <array>
#include <string_view>

namespace engine::shaders {

// Surfaces.
inline constexpr std::string_view kStandard = "Standard";
// A surface that shows "_ReflectionTex" where it lies on the screen, tinted
// by "_Color" and "_MainTex": the view of a camera made to match the one
// looking at it (a mirror, a polished floor).
inline constexpr std::string_view kMirror = "Mirror";

// Image effects: each reads the picture as "_MainTex".
inline constexpr std::string_view kBrightnessSaturationContrast = "ImageEffects/BrightnessSaturationContrast";
inline constexpr std::string_view kSepia = "ImageEffects/Sepia";
inline constexpr std::string_view kDistortion = "ImageEffects/Distortion";
inline constexpr std::string_view kGrayscale = "ImageEffects/Grayscale";
inline constexpr std::string_view kNightVision = "ImageEffects/NightVision";
inline constexpr std::string_view kSceneDepth = "ImageEffects/SceneDepth";
inline constexpr std::string_view kVignette = "ImageEffects/Vignette";

inline constexpr std::array<std::string_view, 9> kAll{kStandard,    kMirror,     kBrightnessSaturationContrast,
                                                      kSepia,       kDistortion, kGrayscale,
                                                      kNightVision, kSceneDepth, kVignette};

} // namespace engine::shaders
