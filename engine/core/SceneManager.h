#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

// A scene loading in the background: progress climbs over a few frames, then
// the scene replaces the loaded ones and the operation is done.
class SceneLoad : public AsyncOperation {
public:
    explicit SceneLoad(std::string sceneName) : m_sceneName(std::move(sceneName)) {}
    bool isDone() const override { return m_done; }
    float progress() const override { return m_progress; }
    const std::string& sceneName() const { return m_sceneName; }
    // While false the load stops at 0.9, ready, and the scene waits to take over.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_done = false;
};

// Scene definitions and the loaded scenes of a world. Loads requested during
// a frame take effect at its end.
class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    void define(std::string name, SceneBuilder build);
    bool isDefined(std::string_view name) const;
    std::vector<std::string> definedNames() const;

    void load(std::string_view name);
    void loadAdditive(std::string_view name);
    // Empty when the name is unknown (an error is logged).
    std::shared_ptr<SceneLoad> loadInBackground(std::string_view name);

    Scene* activeScene() const { return m_active; }
    std::string activeSceneName() const;
    std::vector<Scene*> loadedScenes() const;
    bool isLoaded(std::string_view name) const;

    // The scene that objects kept across loads move to, and the one that
    // holds templates; neither is ever replaced by a load.
    Scene& persistentScene() { return *m_persistent; }
    Scene& templateScene() { return *m_templates; }
    // Where objects created right now go.
    Scene& targetScene();

    // End of frame: carry out the requested loads.
    void processPending();
    void advanceBackgroundLoads();
    // Destroys every scene's objects; the world calls this when it ends.
    void unloadAll();

private:
    struct Request {
        std::string name;
        bool additive;
    };

    bool checkDefined(std::string_view name) const;
    std::vector<Scene*> allScenes() const;
    void loadNow(const std::string& name, bool additive);
    void unload(Scene& scene);

    World& m_world;
    std::map<std::string, SceneBuilder, std::less<>> m_definitions;
    std::vector<std::unique_ptr<Scene>> m_loaded;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_templates;
    Scene* m_active = nullptr;
    Scene* m_building = nullptr;
    std::vector<Request> m_requests;
    std::vector<std::shared_ptr<SceneLoad>> m_background;
};

// Facade over the current world's scenes.
struct Scenes {
    static void define(std::string name, SceneBuilder build);
    static void load(std::string_view name);
    static void loadAdditive(std::string_view name);
    static std::shared_ptr<SceneLoad> loadInBackground(std::string_view name);
    static std::string activeSceneName();
    static bool isLoaded(std::string_view name);
};

} // namespace engine
