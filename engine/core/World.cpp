/*
 * Owns all objects and drives each frame from clock and activations through physics, callbacks and
 * rendering to destruction and scene changes. The object map holds ownership, while the transform
 * tree and the scenes' root lists hold plain pointers that attach and detach keep in step. New
 * objects are registered, linked into the tree, and then have their active state worked out;
 * copies queue their activation instead of running it at once.
 */
#include "engine/core/World.h"

#include "engine/core/Clock.h"
#include "engine/core/HierarchyWalk.h"
#include "engine/core/Random.h"
#include "engine/core/ResetOnNewWorld.h"
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace engine {
namespace {

// Every living world, oldest first; the newest is the current one, whatever
// order they end in.
std::vector<World*>& livingWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

} // namespace

World::World(const WorldSettings& settings) {
    // Registered before the resets run, so a reset that asks for the current world gets this one.
    livingWorlds().push_back(this);
    ResetOnNewWorld::runAll();

    m_log.setMinimumLevel(settings.logLevel);
    m_log.setEcho(settings.echoLog);
    m_log.setCapture(settings.captureLog);
    m_random = std::make_unique<RandomGenerator>(settings.seed);
    m_clock = std::make_unique<Clock>();
    // The callback reads this world's running time whenever it is called. It may hold `this`
    // because a world is never copied, and m_time outlives m_clock.
    if (settings.date) m_clock->setOverride(*settings.date, [this] { return m_time.realSinceStart; });
    m_routines = std::make_unique<RoutineScheduler>(*this);
    m_scenes = std::make_unique<SceneManager>(*this);
}

// Systems go before the services they may still use, each list newest first.
World::~World() {
    m_routines->stopAll();
    m_scenes->unloadAll();
    // Catches any routine started while the scenes were unloading.
    m_routines->stopAll();
    m_objects.clear();
    // The lookup is emptied before the systems go, so a destructor asking for another system gets
    // null, not a dangling pointer.
    m_systemsByType.clear();
    while (!m_systems.empty()) m_systems.pop_back();
    m_servicesByType.clear();
    while (!m_services.empty()) m_services.pop_back();
    // Done last, so the teardown above can still find this world while it is the newest.
    std::erase(livingWorlds(), this);
}

World& World::current() {
    if (livingWorlds().empty()) throw MissingReference("There is no world");
    return *livingWorlds().back();
}

World* World::currentOrNull() { return livingWorlds().empty() ? nullptr : livingWorlds().back(); }

void World::frame(float dt) {
    TimeState& t = m_time;
    ++t.frameCount;
    t.unscaledDelta = dt;
    // The cap comes before the scale: a dt of 0.5 at scale 2 gives 1/3 * 2, about 0.67. Real time
    // below still advances by the full 0.5.
    t.delta = std::min(dt, t.maximumDelta) * t.timeScale;
    t.sinceStart += t.delta;
    t.realSinceStart += dt;
    const float scaled = t.delta;

    flushActivations();
    for (auto& s : m_systems) s->beginFrame(*this);
    runPendingStarts();
    physicsSteps(scaled);
    // Starts queued during the physics steps run now, ahead of this frame's onFrame.
    runPendingStarts();
    m_phases.run(*this, kFrameCallback, &Component::onFrame, "onFrame");
    m_routines->resumeFrame();
    for (auto& s : m_systems) s->animate(*this, scaled);
    m_phases.run(*this, kAfterFrameCallback, &Component::onAfterFrame, "onAfterFrame");
    for (auto& s : m_systems) s->afterFrame(*this);
    for (auto& s : m_systems) s->render(*this);

    m_routines->resumeEndOfFrame();
    processDelayedDestroys();
    // Destruction waits until rendering and the end-of-frame routines are over, so objects
    // destroyed during the frame still exist for both.
    processDestroys();
    m_scenes->advanceBackgroundLoads();
    m_scenes->processPending();
    for (auto& s : m_systems) s->endFrame(*this);
    m_phases.compactAll();
}

void World::physicsSteps(float scaledDelta) {
    TimeState& t = m_time;
    // Time short of a full step is carried into the next frame: with a step of 0.02, a delta of
    // 0.05 runs two steps and leaves about 0.01.
    t.physicsAccumulator += scaledDelta;
    // A step length of zero or less would never use up the accumulator, so it runs no steps.
    while (t.fixedDelta > 0.0f && t.physicsAccumulator >= t.fixedDelta) {
        t.physicsAccumulator -= t.fixedDelta;
        t.inPhysicsStep = true;
        // Code that reads Time::delta() inside a step gets the step length; the frame's own delta
        // is put back afterwards.
        t.delta = t.fixedDelta;
        m_phases.run(*this, kPhysicsStepCallback, &Component::onPhysicsStep, "onPhysicsStep");
        m_routines->resumePhysicsStep();
        for (auto& s : m_systems) s->physicsStep(*this, t.fixedDelta);
        t.fixedSinceStart += t.fixedDelta;
        t.inPhysicsStep = false;
        t.delta = scaledDelta;
    }
}

// ---- objects ---------------------------------------------------------------

SceneObject& World::newObject(std::string name, Scene& scene, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    m_objects.emplace(&ref, std::move(object));
    // The transform comes with the object and does not pass through addComponentTo, so it gets its
    // sequence number here.
    ref.m_transform->m_sequence = m_nextSequence++;
    attach(ref, parent, &scene);
    return ref;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    Scene& scene = parent ? *parent->object().m_scene : m_scenes->targetScene();
    SceneObject& object = newObject(std::move(name), scene, parent);
    refreshHierarchy(object);
    return object;
}

SceneObject& World::createTemplate(std::string name) {
    // The hierarchy is not refreshed as in createObject, so nothing is activated here.
    return newObject(std::move(name), m_scenes->templateScene(), nullptr);
}

// The object must be new or detached, or it would end up in two lists. Without a parent, the scene
// must not be null.
void World::attach(SceneObject& object, Transform* parent, Scene* scene) {
    Transform& t = object.transform();
    t.m_parent = parent;
    t.touch();
    if (parent)
        parent->m_children.push_back(&t);
    else
        scene->roots.push_back(&object);
    // Children follow their root into another scene, so every node's scene pointer is updated.
    std::vector<SceneObject*> subtree;
    detail::collectPreOrder(object, subtree, false);
    for (SceneObject* node : subtree) node->m_scene = scene;
}

void World::detach(SceneObject& object) {
    Transform& t = object.transform();
    if (t.m_parent) {
        std::erase(t.m_parent->m_children, &t);
        t.m_parent = nullptr;
        // Only losing a parent changes the world pose; a root's local values already are its world
        // values.
        t.touch();
    } else if (object.m_scene) {
        std::erase(object.m_scene->roots, &object);
    }
}

void World::setParent(Transform& child, Transform* parent, bool keepWorldPose) {
    if (parent == child.m_parent) return;
    // This also catches a transform being its own parent. A cycle would make every walk up the
    // parent chain endless.
    if (parent && parent->isChildOf(child)) {
        m_log.write(LogLevel::Error, "Cannot parent '" + child.object().name() + "' under its own descendant",
                    &child.object());
        return;
    }
    // World values depend on the old parents, so they are read before the object is detached.
    const Vec3 position = child.position();
    const Quat rotation = child.rotation();
    const Vec3 scale = child.lossyScale();
    SceneObject& object = child.object();
    Scene* scene = parent ? parent->object().m_scene : object.m_scene;
    detach(object);
    attach(object, parent, scene);
    if (keepWorldPose) {
        child.setPosition(position);
        child.setRotation(rotation);
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::one();
        // The local scale is the wanted world scale divided by the parent's: 3 under a parent of 2
        // becomes 1.5. A parent axis of 0 cannot be divided out, so the world value is stored
        // unchanged.
        auto safe = [](float v, float s) { return s == 0.0f ? v : v / s; };
        child.setLocalScale({safe(scale.x, parentScale.x), safe(scale.y, parentScale.y), safe(scale.z, parentScale.z)});
    }
    refreshHierarchy(object);
}

// A scene still being built keeps its objects inactive: the move then waits
// until the scene activates, so the object starts together with the rest.
void World::keepAcrossLoads(SceneObject& object) {
    // The whole tree is kept, since only a root can be listed directly in a scene.
    SceneObject& root = object.transform().root().object();
    if (root.m_scene == &m_scenes->persistentScene()) return;
    if (!root.m_scene->active && root.m_scene != &m_scenes->templateScene()) {
        m_keepWhenActive.emplace_back(root);
        return;
    }
    moveToPersistent(root);
    refreshHierarchy(root);
}

void World::moveToPersistent(SceneObject& root) {
    detach(root);
    attach(root, nullptr, &m_scenes->persistentScene());
}

SceneObject& World::cloneOne(const SceneObject& original, Transform* parent, Scene& scene) {
    auto copy = std::make_unique<SceneObject>(*this, original);
    SceneObject& ref = *copy;
    m_objects.emplace(&ref, std::move(copy));
    // Copied components get sequence numbers of their own, and their order is asked for again.
    for (auto& component : ref.m_components) {
        component->m_sequence = m_nextSequence++;
        component->m_order = component->executionOrder();
    }
    attach(ref, parent, &scene);
    return ref;
}

SceneObject& World::instantiate(const SceneObject& original, Transform* parent) {
    Scene& scene = parent ? *parent->object().m_scene : m_scenes->targetScene();
    // The source tree is listed before anything is copied, so a copy placed
    // inside its own original is not copied again.
    std::vector<SceneObject*> sources;
    detail::collectPreOrder(const_cast<SceneObject&>(original), sources, false);
    // A part on its way out is left out with everything under it; the
    // original itself still exists this frame and is copied whatever its state.
    std::unordered_set<const SceneObject*> leftOut;
    // Parents are listed before their children, so testing the direct parent is enough to drop a
    // whole branch.
    std::erase_if(sources, [&](SceneObject* s) {
        if (s == &original) return false;
        const bool out = s->m_destroyQueued || leftOut.count(&s->transform().parent()->object()) > 0;
        if (out) leftOut.insert(s);
        return out;
    });
    detail::CloneMap map;
    // New anchors for all objects and components exist before the first copy is made, so the map
    // is complete whichever part is copied first.
    for (SceneObject* source : sources) {
        map.emplace(source->anchor().get(), std::make_shared<detail::Anchor>());
        for (const auto& component : source->m_components)
            map.emplace(component->anchor().get(), std::make_shared<detail::Anchor>());
    }
    std::unordered_map<const SceneObject*, SceneObject*> copies;
    {
        detail::CloneScope scope(map);
        for (SceneObject* source : sources) {
            Transform* sourceParent = source->transform().parent();
            // Only the copied root goes under the caller's parent. For the rest, at() finds the
            // parent's copy because parents are copied first.
            Transform* copyParent = source == &original ? parent : &copies.at(&sourceParent->object())->transform();
            copies[source] = &cloneOne(*source, copyParent, scene);
        }
    }
    SceneObject* copy = copies.at(&original);
    std::vector<SceneObject*> subtree;
    detail::collectPreOrder(*copy, subtree, false);
    // Going from parent to child, each node can rely on its parent's flag being up to date; a root
    // depends on whether its scene is active. Only flags are set here, and no callbacks run.
    for (SceneObject* node : subtree) {
        Transform* p = node->transform().parent();
        node->m_activeInHierarchy = node->m_activeSelf && (p ? p->object().m_activeInHierarchy : scene.active);
    }
    if (copy->m_activeInHierarchy) m_pendingActivations.emplace_back(*copy);
    return *copy;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    SceneObject& copy = instantiate(original, parent);
    // The copy's creation callbacks are still queued, so they will see this pose. Both values are
    // in world space, even under a parent.
    copy.transform().setPositionAndRotation(position, rotation);
    return copy;
}

void World::addComponentTo(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = &object;
    c.m_sequence = m_nextSequence++;
    c.m_order = c.executionOrder();
    object.m_components.push_back(std::move(component));
    // On an inactive object the component is only stored and numbered, not created yet.
    if (!object.m_activeInHierarchy) return;
    createComponent(c);
    // Creation may itself enable, disable or destroy the component or deactivate the object, so
    // the state is checked afresh.
    if (c.m_enabled && object.m_activeInHierarchy && !c.m_live && !c.m_destroyQueued) enableComponent(c);
}

// ---- errors ----------------------------------------------------------------

std::string World::describe(const Component& component) const {
    return component.className() + " on '" + component.object().name() + "'";
}

void World::reportException(const Component* component, std::string_view what, std::exception_ptr error) {
    std::string reason = "unknown exception";
    try {
        // Rethrowing is the way to look inside an exception_ptr, which must not be null. Anything
        // not derived from std::exception keeps the "unknown exception" text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    std::string message = "Exception in " + std::string(what);
    if (component) message += " of " + describe(*component);
    message += ": " + reason;
    m_log.write(LogLevel::Error, message, component ? &component->object() : nullptr);
}

void World::sceneActivated(Scene& scene) {
    m_log.write(LogLevel::Info, "Scene activated: " + scene.name);
    // Systems are told in the order they were added.
    for (auto& s : m_systems) s->sceneActivated(*this, scene);
}

} // namespace engine
