#include "engine/core/World.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

// Every living world, oldest first; the newest is the current one, whatever
// order they end in.
std::vector<World*>& livingWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

void collectPreOrder(SceneObject& object, std::vector<SceneObject*>& out, bool activeOnly) {
    if (activeOnly && !object.activeInHierarchy()) return;
    out.push_back(&object);
    for (Transform* child : object.transform().children()) collectPreOrder(child->object(), out, activeOnly);
}

void collectPostOrder(SceneObject& object, std::vector<SceneObject*>& out) {
    for (Transform* child : object.transform().children()) collectPostOrder(child->object(), out);
    out.push_back(&object);
}

} // namespace

World::World(const WorldSettings& settings) : m_settings(settings) {
    livingWorlds().push_back(this);
    for (const auto& reset : resets()) reset();

    m_log.setMinimumLevel(settings.logLevel);
    m_log.setEcho(settings.echoLog);
    m_log.setCapture(settings.captureLog);
    m_random = std::make_unique<RandomGenerator>(settings.seed);
    m_clock = std::make_unique<Clock>();
    if (settings.date) m_clock->setOverride(*settings.date, [this] { return m_time.realSinceStart; });
    m_device = std::make_unique<DeviceInfo>();
    m_device->setLanguage(settings.deviceLanguage.empty() ? DeviceInfo::languageFromEnvironment()
                                                          : settings.deviceLanguage);
    if (settings.dataFolder.empty()) {
        m_prefs = std::make_unique<PrefsStore>();
    } else {
        m_device->setDataFolder(settings.dataFolder);
        if (auto folder = m_device->ensureDataFolder(); !folder.ok) m_log.write(LogLevel::Error, folder.error);
        auto report = [this](const std::string& message) { m_log.write(LogLevel::Error, message); };
        m_prefs = std::make_unique<PrefsStore>(PrefsStore::open(settings.dataFolder / "prefs.json", report));
    }
    m_resources = std::make_unique<ResourceLoader>(settings.assetsRoot.empty() ? ResourceLoader::defaultAssetsRoot()
                                                                               : settings.assetsRoot);
    m_routines = std::make_unique<RoutineScheduler>(*this);
    m_scenes = std::make_unique<SceneManager>(*this);
    installSystems();
}

World::~World() {
    m_routines->stopAll();
    m_scenes->unloadAll();
    m_routines->stopAll();
    m_objects.clear();
    m_systemsByType.clear();
    while (!m_systems.empty()) m_systems.pop_back();
    std::erase(livingWorlds(), this);
}

World& World::current() {
    if (livingWorlds().empty()) throw MissingReference("There is no world");
    return *livingWorlds().back();
}

World* World::currentOrNull() { return livingWorlds().empty() ? nullptr : livingWorlds().back(); }

void World::registerReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void World::frame(float dt) {
    TimeState& t = m_time;
    ++t.frameCount;
    t.unscaledDelta = dt;
    t.delta = std::min(dt, t.maximumDelta) * t.timeScale;
    t.sinceStart += t.delta;
    t.realSinceStart += dt;
    const float scaled = t.delta;

    flushActivations();
    for (auto& s : m_systems) s->beginFrame(*this);
    runPendingStarts();
    physicsSteps(scaled);
    runPendingStarts();
    runPhase(m_frameList, &Component::onFrame, "onFrame");
    m_routines->resumeFrame();
    for (auto& s : m_systems) s->animate(*this, scaled);
    runPhase(m_afterFrameList, &Component::onAfterFrame, "onAfterFrame");
    for (auto& s : m_systems) s->afterFrame(*this);
    for (auto& s : m_systems) s->render(*this);

    m_routines->resumeEndOfFrame();
    processDelayedDestroys();
    processDestroys();
    m_scenes->advanceBackgroundLoads();
    m_scenes->processPending();
    for (auto& s : m_systems) s->endFrame(*this);
    for (PhaseList* list : {&m_frameList, &m_afterFrameList, &m_physicsList}) compact(*list);
}

void World::physicsSteps(float scaledDelta) {
    TimeState& t = m_time;
    t.physicsAccumulator += scaledDelta;
    while (t.fixedDelta > 0.0f && t.physicsAccumulator >= t.fixedDelta) {
        t.physicsAccumulator -= t.fixedDelta;
        t.inPhysicsStep = true;
        t.delta = t.fixedDelta;
        runPhase(m_physicsList, &Component::onPhysicsStep, "onPhysicsStep");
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
    return newObject(std::move(name), m_scenes->templateScene(), nullptr);
}

void World::attach(SceneObject& object, Transform* parent, Scene* scene) {
    Transform& t = object.transform();
    t.m_parent = parent;
    if (parent)
        parent->m_children.push_back(&t);
    else
        scene->roots.push_back(&object);
    std::vector<SceneObject*> subtree;
    collectPreOrder(object, subtree, false);
    for (SceneObject* node : subtree) node->m_scene = scene;
}

void World::detach(SceneObject& object) {
    Transform& t = object.transform();
    if (t.m_parent) {
        std::erase(t.m_parent->m_children, &t);
        t.m_parent = nullptr;
    } else if (object.m_scene) {
        std::erase(object.m_scene->roots, &object);
    }
}

void World::setParent(Transform& child, Transform* parent, bool keepWorldPose) {
    if (parent == child.m_parent) return;
    if (parent && parent->isChildOf(child)) {
        m_log.write(LogLevel::Error, "Cannot parent '" + child.object().name() + "' under its own descendant",
                    &child.object());
        return;
    }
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
        auto safe = [](float v, float s) { return s == 0.0f ? v : v / s; };
        child.m_localScale = {safe(scale.x, parentScale.x), safe(scale.y, parentScale.y), safe(scale.z, parentScale.z)};
    }
    refreshHierarchy(object);
}

// A scene still being built keeps its objects inactive: the move then waits
// until the scene activates, so the object starts together with the rest.
void World::keepAcrossLoads(SceneObject& object) {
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
    collectPreOrder(const_cast<SceneObject&>(original), sources, false);
    std::erase_if(sources, [](SceneObject* s) { return s->destroyPending(); });
    detail::CloneMap map;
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
            Transform* copyParent = source == &original ? parent : &copies.at(&sourceParent->object())->transform();
            copies[source] = &cloneOne(*source, copyParent, scene);
        }
    }
    SceneObject* copy = copies.at(&original);
    std::vector<SceneObject*> subtree;
    collectPreOrder(*copy, subtree, false);
    for (SceneObject* node : subtree) {
        Transform* p = node->transform().parent();
        node->m_activeInHierarchy = node->m_activeSelf && (p ? p->object().m_activeInHierarchy : scene.active);
    }
    if (copy->m_activeInHierarchy) m_pendingActivations.emplace_back(*copy);
    return *copy;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    SceneObject& copy = instantiate(original, parent);
    copy.transform().setPositionAndRotation(position, rotation);
    return copy;
}

void World::flushActivations() {
    if (m_callbackDepth > 0) return;
    while (!m_pendingActivations.empty()) {
        auto pending = std::move(m_pendingActivations);
        m_pendingActivations.clear();
        std::vector<SceneObject*> roots;
        for (const auto& ref : pending)
            if (SceneObject* object = ref.get(); object && object->m_activeInHierarchy) roots.push_back(object);
        activateSubtrees(roots);
    }
}

void World::addComponentTo(SceneObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = &object;
    c.m_sequence = m_nextSequence++;
    c.m_order = c.executionOrder();
    object.m_components.push_back(std::move(component));
    if (!object.m_activeInHierarchy) return;
    createComponent(c);
    if (c.m_enabled && object.m_activeInHierarchy && !c.m_live && !c.m_destroyQueued) enableComponent(c);
}

// ---- activation ------------------------------------------------------------

void World::updateFlags(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = object.m_activeSelf && parentActive;
    if (now == object.m_activeInHierarchy) return;
    object.m_activeInHierarchy = now;
    changed.push_back(&object);
    for (Transform* child : object.transform().children()) updateFlags(child->object(), now, changed);
}

void World::refreshHierarchy(SceneObject& object) {
    Transform* parent = object.transform().parent();
    const bool parentActive = parent ? parent->object().m_activeInHierarchy : object.m_scene->active;
    std::vector<SceneObject*> changed;
    updateFlags(object, parentActive, changed);
    if (changed.empty()) return;
    if (object.m_activeInHierarchy)
        runActivation(changed);
    else
        for (SceneObject* node : changed) deactivate(*node);
}

void World::activateScene(Scene& scene) {
    std::vector<SceneObject*> roots = scene.roots;
    auto kept = std::move(m_keepWhenActive);
    m_keepWhenActive.clear();
    for (const auto& ref : kept) {
        SceneObject* root = ref.get();
        if (!root) continue;
        if (root->m_scene == &scene)
            moveToPersistent(*root);
        else
            m_keepWhenActive.push_back(ref);
    }
    scene.active = true;
    std::vector<SceneObject*> changed;
    for (SceneObject* root : roots) updateFlags(*root, true, changed);
    runActivation(changed);
    sceneActivated(scene);
}

void World::activateSubtrees(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) collectPreOrder(*root, objects, true);
    runActivation(objects);
}

void World::runActivation(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        for (std::size_t i = 0; i < object->m_components.size(); ++i) {
            if (!object->m_activeInHierarchy) break;
            Component& c = *object->m_components[i];
            if (!c.m_created && !c.m_destroyQueued) createComponent(c);
        }
    }
    for (SceneObject* object : objects) {
        for (std::size_t i = 0; i < object->m_components.size(); ++i) {
            if (!object->m_activeInHierarchy) break;
            Component& c = *object->m_components[i];
            if (c.m_enabled && c.m_created && !c.m_live && !c.m_destroyQueued) enableComponent(c);
        }
    }
}

void World::deactivate(SceneObject& object) {
    for (std::size_t i = 0; i < object.m_components.size(); ++i) {
        if (object.m_activeInHierarchy) return; // a callback turned it back on
        Component& c = *object.m_components[i];
        c.stopAllRoutines();
        disableComponent(c);
    }
}

void World::createComponent(Component& c) {
    c.m_created = true;
    joinPhaseLists(c);
    guarded(c, "onCreate", [&] { c.onCreate(); });
}

void World::enableComponent(Component& c) {
    if (c.m_live || !c.m_created || !c.m_object->m_activeInHierarchy) return;
    c.m_live = true;
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (!c.m_started) queueStart(c);
}

void World::disableComponent(Component& c) {
    if (!c.m_live) return;
    c.m_live = false;
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::queueStart(Component& c) {
    if (c.m_startQueued) return;
    c.m_startQueued = true;
    m_pendingStarts.emplace_back(c);
}

void World::runPendingStarts() {
    while (!m_pendingStarts.empty()) {
        std::vector<Component*> pending;
        for (const auto& ref : m_pendingStarts)
            if (Component* c = ref.get()) pending.push_back(c);
        m_pendingStarts.clear();
        std::stable_sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) {
            return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
        });
        std::vector<Ref<Component>> batch(pending.begin(), pending.end());
        for (const auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->m_startQueued = false;
            if (!c->m_live || c->m_started || c->m_destroyQueued || c->m_object->destroyPending()) continue;
            c->m_started = true;
            guarded(*c, "onStart", [&] { c->onStart(); });
        }
    }
}

// ---- phase lists -----------------------------------------------------------

void World::insertSorted(PhaseList& list, Component& c) {
    purgeLeaving();
    auto at =
        std::upper_bound(list.members.begin(), list.members.end(), &c, [](const Component* a, const Component* b) {
            return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
        });
    list.members.insert(at, &c);
}

void World::joinPhaseLists(Component& c) {
    const std::uint32_t bits = c.callbackBits();
    for (PhaseList* list : {&m_frameList, &m_afterFrameList, &m_physicsList}) {
        if (!(bits & list->bit)) continue;
        if (list->iterating)
            list->joining.push_back(&c);
        else
            insertSorted(*list, c);
    }
}

// Removal is batched: a destroyed component is only remembered here and the
// lists drop every remembered one in a single pass before they are used again.
void World::leavePhaseLists(Component& c) {
    if (c.callbackBits() & (kFrameCallback | kAfterFrameCallback | kPhysicsStepCallback)) m_leaving.insert(&c);
}

void World::purgeLeaving() {
    if (m_leaving.empty()) return;
    for (PhaseList* list : {&m_frameList, &m_afterFrameList, &m_physicsList}) {
        std::erase_if(list->members, [&](const Component* c) { return m_leaving.count(c) != 0; });
        std::erase_if(list->joining, [&](const Component* c) { return m_leaving.count(c) != 0; });
    }
    m_leaving.clear();
}

void World::compact(PhaseList& list) {
    purgeLeaving();
    auto joining = std::move(list.joining);
    list.joining.clear();
    for (Component* c : joining) insertSorted(list, *c);
}

void World::runPhase(PhaseList& list, void (Component::*callback)(), const char* what) {
    purgeLeaving();
    list.iterating = true;
    for (std::size_t i = 0; i < list.members.size(); ++i) {
        Component* c = list.members[i];
        if (!c || !c->m_live || !c->m_started) continue;
        guarded(*c, what, [&] { (c->*callback)(); });
    }
    list.iterating = false;
    compact(list);
}

// ---- destruction -----------------------------------------------------------

void World::destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        m_delayedDestroys.push_back({m_time.sinceStart + delaySeconds, Ref<SceneObject>(object), {}});
        return;
    }
    if (object.m_destroyQueued) return;
    object.m_destroyQueued = true;
    m_destroyObjects.emplace_back(object);
}

void World::destroy(Component& component, float delaySeconds) {
    if (&component == component.m_object->m_transform) {
        m_log.write(LogLevel::Error, "A Transform cannot be destroyed on its own", &component.object());
        return;
    }
    if (delaySeconds > 0.0f) {
        m_delayedDestroys.push_back({m_time.sinceStart + delaySeconds, {}, Ref<Component>(component)});
        return;
    }
    if (component.m_destroyQueued) return;
    component.m_destroyQueued = true;
    m_destroyComponents.emplace_back(component);
}

void World::processDelayedDestroys() {
    std::vector<DelayedDestroy> due;
    std::erase_if(m_delayedDestroys, [&](const DelayedDestroy& d) {
        if (d.due > m_time.sinceStart) return false;
        due.push_back(d);
        return true;
    });
    for (const auto& d : due) {
        if (SceneObject* object = d.object.get()) destroy(*object);
        if (Component* component = d.component.get()) destroy(*component);
    }
}

void World::processDestroys() {
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (const auto& ref : components)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (const auto& ref : objects)
            if (SceneObject* object = ref.get()) destroyNow(*object);
    }
}

void World::destroyComponentNow(Component& c) {
    SceneObject& object = *c.m_object;
    c.stopAllRoutines();
    disableComponent(c);
    if (c.m_created) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    c.stopAllRoutines();
    leavePhaseLists(c);
    auto it = std::find_if(object.m_components.begin(), object.m_components.end(),
                           [&](const auto& owned) { return owned.get() == &c; });
    if (it != object.m_components.end()) object.m_components.erase(it);
}

void World::destroyNow(SceneObject& object) {
    // Callbacks may add children to the dying tree; they get theirs too.
    std::unordered_set<SceneObject*> done;
    std::vector<SceneObject*> order;
    for (bool more = true; more;) {
        more = false;
        order.clear();
        collectPostOrder(object, order);
        for (SceneObject* node : order) {
            if (!done.insert(node).second) continue;
            more = true;
            node->m_destroyQueued = true;
            for (std::size_t i = 0; i < node->m_components.size(); ++i) {
                Component& c = *node->m_components[i];
                c.stopAllRoutines();
                disableComponent(c);
                if (c.m_created) guarded(c, "onDestroy", [&] { c.onDestroy(); });
            }
        }
    }
    detach(object);
    for (SceneObject* node : order) {
        for (auto& c : node->m_components) {
            c->stopAllRoutines();
            leavePhaseLists(*c);
        }
        m_objects.erase(node);
    }
}

// ---- finding ---------------------------------------------------------------

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (Scene* scene : m_scenes->loadedScenes()) out.insert(out.end(), scene->roots.begin(), scene->roots.end());
    const Scene& persistent = m_scenes->persistentScene();
    out.insert(out.end(), persistent.roots.begin(), persistent.roots.end());
    return out;
}

void World::forEachObject(const std::function<void(SceneObject&)>& visit) const {
    std::vector<SceneObject*> all;
    for (SceneObject* root : roots()) collectPreOrder(*root, all, false);
    for (SceneObject* object : all) visit(*object);
}

// Active objects that are not on their way out, in hierarchy order: what
// the finds by name and tag see.
std::vector<SceneObject*> World::findableObjects() const {
    std::vector<SceneObject*> all;
    for (SceneObject* root : roots()) collectPreOrder(*root, all, true);
    std::erase_if(all, [](SceneObject* o) { return o->destroyPending(); });
    return all;
}

SceneObject* World::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) return findPath(name);
    for (SceneObject* object : findableObjects())
        if (object->name() == name) return object;
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> all = findableObjects();
    std::erase_if(all, [&](SceneObject* o) { return o->tag() != tag; });
    return all;
}

SceneObject* World::findPath(std::string_view absolutePath) const {
    while (!absolutePath.empty() && absolutePath.front() == '/') absolutePath.remove_prefix(1);
    auto slash = absolutePath.find('/');
    std::string_view rootName = absolutePath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : absolutePath.substr(slash + 1);
    for (SceneObject* root : roots()) {
        if (root->name() != rootName || root->destroyPending()) continue;
        if (Transform* t = root->transform().find(rest)) return &t->object();
    }
    return nullptr;
}

// ---- errors ----------------------------------------------------------------

std::string World::describe(const Component& component) const {
    return component.className() + " on '" + component.object().name() + "'";
}

void World::reportException(const Component* component, std::string_view what, std::exception_ptr error) {
    std::string reason = "unknown exception";
    try {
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
    for (auto& s : m_systems) s->sceneActivated(*this, scene);
}

} // namespace engine
