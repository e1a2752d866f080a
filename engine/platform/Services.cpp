/*
 * Forwards static calls to the services of the current world, so callers need no reference to a
 * world. Nothing is cached here: a forwarded call looks the world up again, so a switch of world
 * takes effect at the next call. The time comes from the world's clock rather than from the device
 * service, and the app version is asked of the DeviceInfo class without a world lookup.
 */
#include "engine/platform/Services.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

// The reference belongs to the world that is current now, so use it at once rather than keep it.
DeviceInfo& device() { return World::current().service<DeviceInfo>(); }

} // namespace

std::optional<std::string> Resources::loadText(std::string_view path) {
    return World::current().service<ResourceLoader>().loadText(path);
}

std::optional<std::filesystem::path> Resources::findFile(std::string_view relative) {
    return World::current().service<ResourceLoader>().findFile(relative);
}

std::string Device::language() { return device().language(); }
int Device::screenWidth() { return device().screenWidth(); }
int Device::screenHeight() { return device().screenHeight(); }
bool Device::supportsVibration() { return device().supportsVibration(); }
bool Device::isTvMode() { return device().isTvMode(); }
bool Device::supportsTouch() { return device().supportsTouch(); }
std::filesystem::path Device::dataFolder() { return device().dataFolder(); }
std::string Device::appVersion() { return DeviceInfo::appVersion(); }
DateTime Device::now() { return World::current().clock().now(); }
bool Device::openUrl(const std::string& url) { return device().openUrl(url); }
void Device::quit() { device().requestQuit(); }
bool Device::cursorVisible() { return device().cursorVisible(); }
void Device::setCursorVisible(bool visible) { device().setCursorVisible(visible); }
bool Device::cursorLocked() { return device().cursorLocked(); }
void Device::setCursorLocked(bool locked) { device().setCursorLocked(locked); }
void Device::reclaimMemory() { device().reclaimMemory(); }

} // namespace engine
