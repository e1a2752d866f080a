/*
 * Forwards each static preference call to the PrefsStore service of the current world and keeps no
 * state of its own. Defaults, type checks and saving are all handled by that store.
 */
#include "engine/platform/Prefs.h"

#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"

namespace engine {
namespace {

// The store is looked up on every call rather than cached, so calls follow the current world when
// it changes. A current world must therefore exist.
PrefsStore& store() { return World::current().service<PrefsStore>(); }

} // namespace

int Prefs::getInt(const std::string& key, int defaultValue) { return store().getInt(key, defaultValue); }
float Prefs::getFloat(const std::string& key, float defaultValue) { return store().getFloat(key, defaultValue); }
std::string Prefs::getString(const std::string& key, const std::string& defaultValue) {
    return store().getString(key, defaultValue);
}
void Prefs::setInt(const std::string& key, int value) { store().setInt(key, value); }
void Prefs::setFloat(const std::string& key, float value) { store().setFloat(key, value); }
void Prefs::setString(const std::string& key, const std::string& value) { store().setString(key, value); }
bool Prefs::hasKey(const std::string& key) { return store().hasKey(key); }
void Prefs::deleteKey(const std::string& key) { store().deleteKey(key); }
void Prefs::deleteAll() { store().deleteAll(); }

} // namespace engine
