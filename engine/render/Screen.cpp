/*
 * Looks up the current world on every call; the picture's size is read from DeviceInfo, while the
 * sleep time-out and resolution are only stored in the RenderSystem, so resolution() returns the
 * last request, not a measured size.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/RenderSystem.h"

namespace engine {

int Screen::width() { return World::current().service<DeviceInfo>().screenWidth(); }
int Screen::height() { return World::current().service<DeviceInfo>().screenHeight(); }
int Screen::sleepTimeout() { return World::current().system<RenderSystem>().sleepTimeout(); }
void Screen::setSleepTimeout(int timeout) { World::current().system<RenderSystem>().setSleepTimeout(timeout); }
Resolution Screen::resolution() { return World::current().system<RenderSystem>().requestedResolution(); }
void Screen::setResolution(Resolution size) { World::current().system<RenderSystem>().setRequestedResolution(size); }

} // namespace engine
