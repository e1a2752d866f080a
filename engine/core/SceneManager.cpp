/*
 * Keeps the scene definitions and turns load requests into loaded scenes. load and loadAdditive
 * only queue a name, and loadInBackground queues an operation; processPending and
 * advanceBackgroundLoads later carry them out through loadNow, which swaps the scene list, unloads
 * the old scenes, runs the builder and activates the result. While a builder runs, m_building
 * directs new objects to its scene; otherwise they go to the active one. The persistent and
 * template scenes are held apart from m_loaded, so a load never replaces them.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : m_world(world), m_persistent(std::make_unique<Scene>()), m_templates(std::make_unique<Scene>()) {
    m_persistent->name = "DontDestroyOnLoad";
    m_persistent->active = true;
    m_templates->name = "Templates";
    // An empty active scene from the start gives objects a place to go before the first load.
    auto untitled = std::make_unique<Scene>();
    untitled->name = "Untitled";
    untitled->active = true;
    m_active = untitled.get();
    m_loaded.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

// Defining a name again replaces its builder; scenes already loaded are not touched.
void SceneManager::define(std::string name, SceneBuilder build) { m_definitions[std::move(name)] = std::move(build); }

bool SceneManager::isDefined(std::string_view name) const { return m_definitions.find(name) != m_definitions.end(); }

std::vector<std::string> SceneManager::definedNames() const {
    std::vector<std::string> names;
    for (const auto& [name, build] : m_definitions) names.push_back(name);
    return names;
}

// Names are checked when the load is requested, so the error appears at the call and not at the
// end of the frame.
bool SceneManager::checkDefined(std::string_view name) const {
    if (isDefined(name)) return true;
    m_world.log().write(LogLevel::Error, "Scene '" + std::string(name) + "' cannot be loaded: no scene has that name");
    return false;
}

void SceneManager::load(std::string_view name) {
    if (checkDefined(name)) m_requests.push_back({std::string(name), false});
}

void SceneManager::loadAdditive(std::string_view name) {
    if (checkDefined(name)) m_requests.push_back({std::string(name), true});
}

std::shared_ptr<SceneLoad> SceneManager::loadInBackground(std::string_view name) {
    if (!checkDefined(name)) return nullptr;
    auto operation = std::make_shared<SceneLoad>(std::string(name));
    m_background.push_back(operation);
    return operation;
}

std::string SceneManager::activeSceneName() const { return m_active ? m_active->name : std::string(); }

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& scene : m_loaded) out.push_back(scene.get());
    return out;
}

bool SceneManager::isLoaded(std::string_view name) const {
    for (const auto& scene : m_loaded)
        if (scene->name == name) return true;
    return false;
}

std::vector<Scene*> SceneManager::allScenes() const {
    std::vector<Scene*> out = loadedScenes();
    out.push_back(m_persistent.get());
    out.push_back(m_templates.get());
    return out;
}

// The scene being built comes first, so objects made by an additive scene's builder land in that
// scene and not in the active one.
Scene& SceneManager::targetScene() {
    if (m_building) return *m_building;
    return m_active ? *m_active : *m_persistent;
}

void SceneManager::processPending() {
    // Taking the list first leaves requests made by builders or callbacks during these loads for
    // the next call.
    auto requests = std::move(m_requests);
    m_requests.clear();
    for (const auto& request : requests) loadNow(request.name, request.additive);
}

// Progress climbs 0.3 a frame to 0.9; the frame after (or the first frame its
// activation is allowed), the scene replaces the loaded ones and the load is done.
void SceneManager::advanceBackgroundLoads() {
    // Works on a copy, since loadNow runs scene code that may start another background load and so
    // change m_background.
    auto loads = m_background;
    for (const auto& operation : loads) {
        if (operation->m_progress < 0.9f) {
            // The cap stores exactly 0.9f, so the test above is false on the next call.
            operation->m_progress = std::min(0.9f, operation->m_progress + 0.3f);
            continue;
        }
        if (!operation->allowSceneActivation) continue;
        std::erase(m_background, operation);
        loadNow(operation->m_sceneName, false);
        // Marked done only after loadNow returns, so a waiter finds the new scene in place. A
        // builder that throws still completes the operation.
        operation->m_progress = 1.0f;
        operation->m_done = true;
    }
}

void SceneManager::loadNow(const std::string& name, bool additive) {
    auto it = m_definitions.find(name);
    if (it == m_definitions.end()) return;
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    Scene* fresh = scene.get();
    std::vector<std::unique_ptr<Scene>> old;
    if (!additive) {
        // The old scenes are set aside and stay alive until this method returns, because their
        // objects are still to be destroyed.
        old = std::move(m_loaded);
        m_loaded.clear();
    }
    m_loaded.push_back(std::move(scene));
    // The new scene is active before the old ones unload, so objects made by the dying objects'
    // callbacks go into it.
    if (!additive) m_active = fresh;
    for (auto& previous : old) unload(*previous);

    m_building = fresh;
    try {
        it->second(m_world);
    } catch (const std::exception& e) {
        // A failed build is logged and whatever was built so far stays loaded and is activated
        // below.
        m_world.log().write(LogLevel::Error, "Scene '" + name + "' failed to build: " + e.what());
    } catch (...) {
        m_world.log().write(LogLevel::Error, "Scene '" + name + "' failed to build: unknown exception");
    }
    // Cleared before activation, so objects made by activation callbacks go to the active scene,
    // which after an additive load is still the earlier one.
    m_building = nullptr;
    m_world.activateScene(*fresh);
}

// Callbacks of the dying objects may move or destroy other roots, so each
// root is looked up again before it goes.
void SceneManager::unload(Scene& scene) {
    std::vector<Ref<SceneObject>> roots(scene.roots.begin(), scene.roots.end());
    // A root that has gained a parent since the copy was made is skipped, as it is no longer a
    // root.
    for (const auto& root : roots)
        if (SceneObject* object = root.get(); object && object->transform().parent() == nullptr)
            m_world.destroyNow(*object);
}

// Objects made by callbacks while everything ends are unloaded by the next
// pass, so every object gets its callbacks before the world is gone.
void SceneManager::unloadAll() {
    // The limit of eight passes keeps callbacks that always make new objects from holding up
    // shutdown forever.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (Scene* scene : allScenes()) {
            if (scene->roots.empty()) continue;
            any = true;
            unload(*scene);
        }
        if (!any) break;
    }
}

// Each facade call looks up World::current() afresh, so it acts on whichever world is current at
// that moment.
void Scenes::define(std::string name, SceneBuilder build) {
    World::current().scenes().define(std::move(name), std::move(build));
}
void Scenes::load(std::string_view name) { World::current().scenes().load(name); }
void Scenes::loadAdditive(std::string_view name) { World::current().scenes().loadAdditive(name); }
std::shared_ptr<SceneLoad> Scenes::loadInBackground(std::string_view name) {
    return World::current().scenes().loadInBackground(name);
}
std::string Scenes::activeSceneName() { return World::current().scenes().activeSceneName(); }
bool Scenes::isLoaded(std::string_view name) { return World::current().scenes().isLoaded(name); }

} // namespace engine
