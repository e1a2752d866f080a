#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/PhaseLists.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Clock;
class RandomGenerator;
class RoutineScheduler;

// The world reads the seed, the date and the log settings; the folders and
// the language are for whoever wires the world's services (engine/runtime).
struct WorldSettings {
    std::uint64_t seed = 0;
    // Where prefs.json and saves live; empty keeps prefs in memory.
    std::filesystem::path dataFolder;
    std::filesystem::path assetsRoot; // empty: the default assets folder
    std::string deviceLanguage;       // empty: from the environment
    std::optional<DateTime> date;     // overrides the local clock
    LogLevel logLevel = LogLevel::Info;
    bool echoLog = true;
    bool captureLog = false;
    // The build's generated files (models), looked in after assetsRoot;
    // empty: the folder the build writes them to.
    std::filesystem::path generatedAssetsRoot;
};

// Owns every object of a run and runs its frames. The newest world is the
// current one, which the static facades (Time, Log, Scenes, ...) reach.
// Systems and services are added by type from above (engine/runtime), so the
// world knows neither the systems' nor the platform's types.
class World {
public:
    explicit World(const WorldSettings& settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull();

    // One frame: input, starts, physics steps, frame callbacks, routines,
    // animation, after-frame callbacks, visibility, end of frame.
    void frame(float dt);

    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    SceneObject& createTemplate(std::string name);
    // Copies a tree (a template or a live object). The copy's onCreate runs
    // when the calling callback returns (or at the next frame), so a copy
    // deactivated at once never runs it.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    SceneObject& instantiate(const Template& original, Transform* parent = nullptr) {
        return instantiate(original.root(), parent);
    }
    SceneObject& instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent = nullptr) {
        return instantiate(original.root(), position, rotation, parent);
    }
    // At the end of the frame, or after `delaySeconds` of scaled time.
    void destroy(SceneObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component, float delaySeconds = 0.0f);
    void keepAcrossLoads(SceneObject& object);
    // Runs the creation callbacks that instantiate deferred; inside a
    // callback it waits until the outermost one returns.
    void flushActivations();

    // Where the player looks from: the main camera's position at the last
    // render, for systems that spend less on what is far from it. Empty
    // before a main camera has rendered.
    std::optional<Vec3> viewPoint() const { return m_viewPoint; }
    void setViewPoint(std::optional<Vec3> point) { m_viewPoint = point; }

    // Active objects only.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // "/Root/Child": inactive objects included.
    SceneObject* findPath(std::string_view absolutePath) const;
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    // Roots of the loaded scenes and of the persistent scene, in order.
    std::vector<SceneObject*> roots() const;
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;

    TimeState& time() { return m_time; }
    const TimeState& time() const { return m_time; }
    Logger& log() { return m_log; }
    RandomGenerator& random() { return *m_random; }
    RoutineScheduler& routines() { return *m_routines; }
    SceneManager& scenes() { return *m_scenes; }
    const SceneManager& scenes() const { return *m_scenes; }
    Clock& clock() { return *m_clock; }

    // Services (prefs, device, resources, ...) live as long as the world and
    // outlive its systems; one of each type.
    template <class T>
    T& addService(std::unique_ptr<T> service);
    template <class T>
    T* findService() const;
    template <class T>
    T& service() const;

    template <class S>
    S& addSystem(std::unique_ptr<S> system);
    template <class S>
    S* findSystem() const;
    template <class S>
    S& system() const;

    // Calls a component callback, logging what it throws.
    template <class Fn>
    void guarded(Component& component, const char* what, Fn&& call);
    void reportException(const Component* component, std::string_view what, std::exception_ptr error);
    std::string describe(const Component& component) const;

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;

    struct DelayedDestroy {
        double due;
        Ref<SceneObject> object;
        Ref<Component> component;
    };

    SceneObject& newObject(std::string name, Scene& scene, Transform* parent);
    void attach(SceneObject& object, Transform* parent, Scene* scene);
    void detach(SceneObject& object);
    void setParent(Transform& child, Transform* parent, bool keepWorldPose);
    void addComponentTo(SceneObject& object, std::unique_ptr<Component> component);
    void refreshHierarchy(SceneObject& object);
    void updateFlags(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed);
    void activateScene(Scene& scene);
    void activateSubtrees(const std::vector<SceneObject*>& roots);
    void runActivation(const std::vector<SceneObject*>& objects);
    void deactivate(SceneObject& object);
    void createComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void queueStart(Component& component);
    void runPendingStarts();
    SceneObject& cloneOne(const SceneObject& original, Transform* parent, Scene& scene);
    void moveToPersistent(SceneObject& root);
    void processDelayedDestroys();
    void processDestroys();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void physicsSteps(float scaledDelta);
    std::vector<SceneObject*> findableObjects() const;
    void sceneActivated(Scene& scene);

    TimeState m_time;
    Logger m_log;
    std::optional<Vec3> m_viewPoint;
    std::unique_ptr<RandomGenerator> m_random;
    std::unique_ptr<Clock> m_clock;
    std::vector<std::shared_ptr<void>> m_services;
    std::unordered_map<std::type_index, void*> m_servicesByType;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<std::unique_ptr<System>> m_systems;
    std::unordered_map<std::type_index, System*> m_systemsByType;

    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> m_objects;
    std::uint64_t m_nextSequence = 1;
    PhaseLists m_phases;
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<Ref<SceneObject>> m_pendingActivations;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<Ref<SceneObject>> m_keepWhenActive;
    int m_callbackDepth = 0;
};

template <class T>
T& World::addService(std::unique_ptr<T> service) {
    if (findService<T>()) throw std::logic_error("A world has one " + qualifiedTypeName(typeid(T)));
    T& ref = *service;
    m_servicesByType[std::type_index(typeid(T))] = service.get();
    m_services.push_back(std::shared_ptr<void>(std::move(service)));
    return ref;
}

template <class T>
T* World::findService() const {
    auto it = m_servicesByType.find(std::type_index(typeid(T)));
    return it == m_servicesByType.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& World::service() const {
    T* found = findService<T>();
    if (!found) detail::throwMissingReference(typeid(T));
    return *found;
}

template <class S>
S& World::addSystem(std::unique_ptr<S> system) {
    // Two of a kind would both run every frame, and only one could be found.
    if (findSystem<S>()) throw std::logic_error("A world has one " + qualifiedTypeName(typeid(S)));
    S& ref = *system;
    m_systemsByType[std::type_index(typeid(S))] = system.get();
    m_systems.push_back(std::move(system));
    return ref;
}

template <class S>
S* World::findSystem() const {
    auto it = m_systemsByType.find(std::type_index(typeid(S)));
    return it == m_systemsByType.end() ? nullptr : static_cast<S*>(it->second);
}

template <class S>
S& World::system() const {
    S* found = findSystem<S>();
    if (!found) detail::throwMissingReference(typeid(S));
    return *found;
}

template <class Fn>
void World::guarded(Component& component, const char* what, Fn&& call) {
    ++m_callbackDepth;
    try {
        call();
    } catch (...) {
        reportException(&component, what, std::current_exception());
    }
    --m_callbackDepth;
    if (m_callbackDepth == 0 && !m_pendingActivations.empty()) flushActivations();
}

template <class T>
T* World::findComponent() const {
    for (SceneObject* root : roots())
        if (T* found = root->getComponentInChildren<T>()) return found;
    return nullptr;
}

template <class T>
std::vector<T*> World::findComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (SceneObject* root : roots())
        for (T* found : root->getComponentsInChildren<T>(includeInactive)) out.push_back(found);
    return out;
}

} // namespace engine
