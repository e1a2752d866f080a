/*
 * Looks objects up by name, path or tag, and visits them all. Searches start from roots(), which
 * lists the loaded scenes' roots first and the persistent ones last, so that order decides which
 * of several matches is returned. The lists are built anew on each call, so the cost grows with
 * the size of the world.
 */
#include "engine/core/World.h"

#include "engine/core/HierarchyWalk.h"

namespace engine {

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (Scene* scene : m_scenes->loadedScenes()) out.insert(out.end(), scene->roots.begin(), scene->roots.end());
    const Scene& persistent = m_scenes->persistentScene();
    out.insert(out.end(), persistent.roots.begin(), persistent.roots.end());
    return out;
}

void World::forEachObject(const std::function<void(SceneObject&)>& visit) const {
    // Collected in full before the first visit, so the visitor may change the hierarchy without
    // upsetting the walk. Objects it adds are not visited.
    std::vector<SceneObject*> all;
    for (SceneObject* root : roots()) detail::collectPreOrder(*root, all, false);
    for (SceneObject* object : all) visit(*object);
}

// Active objects that are not on their way out, in hierarchy order: what
// the finds by name and tag see.
std::vector<SceneObject*> World::findableObjects() const {
    std::vector<SceneObject*> all;
    for (SceneObject* root : roots()) detail::collectPreOrder(*root, all, true);
    // Objects queued for destruction stay in the hierarchy until processDestroys, so they have to
    // be filtered out here.
    std::erase_if(all, [](SceneObject* o) { return o->destroyPending(); });
    return all;
}

SceneObject* World::find(std::string_view name) const {
    // A slash makes the name a path, so an object whose own name contains one is not matched by
    // name.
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
    // "/Level/Door/Handle" gives the root name "Level" and the rest "Door/Handle". Several roots
    // may share a name; each is tried until one contains the rest.
    auto slash = absolutePath.find('/');
    std::string_view rootName = absolutePath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : absolutePath.substr(slash + 1);
    for (SceneObject* root : roots()) {
        if (root->name() != rootName || root->destroyPending()) continue;
        if (Transform* t = root->transform().find(rest)) return &t->object();
    }
    return nullptr;
}

} // namespace engine
