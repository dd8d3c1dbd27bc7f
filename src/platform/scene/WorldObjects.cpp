/*
 * Creates, finds and schedules the removal of scene objects, and keeps the table of templates they
 * can be built from. The scene's objects_ owns each object, while roots_ or the parent's children_
 * holds a plain pointer that gives its place in the tree. Searches walk that tree and pass over
 * objects already marked for destruction.
 */
#include "platform/base/Log.h"
#include "platform/scene/WorldCore.h"

namespace platform {

SceneObject& World::CreateObject(const std::string& name, Scene* scene) {
    // Without a scene the object goes to the active one, so active_ must be set by then.
    Scene& target = scene ? *scene : *active_;
    auto owned = std::make_unique<SceneObject>(*this, name);
    SceneObject& object = *owned;
    object.scene_ = &target;
    target.objects_.push_back(std::move(owned));
    target.roots_.push_back(&object);
    // While a build is open, new objects are noted in build.objects as well, for EndBuild to work
    // with.
    if (impl_->building > 0) impl_->build.objects.push_back(&object);
    return object;
}

SceneObject& World::CreateObject(const std::string& name, SceneObject& parent) {
    // A child takes its parent's scene, which keeps a whole tree within one scene; DestroyTrees
    // relies on this when it looks only in the tops' scenes.
    Scene& target = *parent.scene_;
    auto owned = std::make_unique<SceneObject>(*this, name);
    SceneObject& object = *owned;
    object.scene_ = &target;
    object.parent_ = &parent;
    target.objects_.push_back(std::move(owned));
    parent.children_.push_back(&object);
    if (impl_->building > 0) impl_->build.objects.push_back(&object);
    return object;
}

SceneObject& World::Instantiate(const Template& source, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    impl_->BeginBuild();
    const std::string name = source.name + "(Clone)";
    SceneObject& root = parent ? CreateObject(name, *parent) : CreateObject(name);
    // A template without a build function still yields an empty, posed object.
    if (source.build) WorldCore::Guard("Building template '" + source.name + "'", [&] { source.build(root); });
    // After the build, which may pose its own root, and before any creation step.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    impl_->EndBuild();
    return root;
}

void World::RegisterTemplate(const std::string& folderAndName, Template source) {
    // Registering the same path again replaces the earlier template.
    impl_->templates[folderAndName] = std::move(source);
}

const Template* World::FindTemplate(const std::string& path) const {
    auto it = impl_->templates.find(path);
    return it == impl_->templates.end() ? nullptr : &it->second;
}

std::vector<const Template*> World::TemplatesIn(const std::string& folder) const {
    std::vector<const Template*> result;
    // The slash keeps similar names apart: "Enemies" matches "Enemies/Orc" and "Enemies/Boss/Ogre"
    // but not "EnemiesOld/Orc". Keys are sorted, so the matches are adjacent and the loop stops at
    // the first miss. An empty folder lists everything.
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    for (auto it = impl_->templates.lower_bound(prefix); it != impl_->templates.end() && it->first.starts_with(prefix); ++it)
        result.push_back(&it->second);
    return result;
}

void World::Destroy(SceneObject& object, float delaySeconds) {
    // At time 12 with a delay of 3 the entry falls due at 15. Until then the object is not marked,
    // so searches still find it. A zero or negative delay requests destruction right away.
    if (delaySeconds > 0.f)
        impl_->delayed.push_back({Handle<SceneObject>(&object), time_.time + delaySeconds});
    else
        impl_->RequestDestroy(object);
}

void World::Destroy(Component& component) {
    impl_->RequestDestroy(component);
}

SceneObject* World::FindObject(const std::string& name) const {
    SceneObject* found = nullptr;
    for (Scene* scene : impl_->AllScenes())
        for (SceneObject* root : scene->roots_)
            if (!found)
                root->VisitDepthFirst(false, [&](const SceneObject& object) {
                    if (object.Name() == name && !object.destroyRequested_) found = const_cast<SceneObject*>(&object);
                    return found == nullptr;
                });
    return found;
}

SceneObject* World::FindWithTag(const std::string& tag) const {
    // Walks all the scenes even though only the first match is used.
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> result;
    for (Scene* scene : impl_->AllScenes())
        for (SceneObject* root : scene->roots_)
            root->VisitDepthFirst(false, [&](const SceneObject& object) {
                if (object.CompareTag(tag) && !object.destroyRequested_) result.push_back(const_cast<SceneObject*>(&object));
                return true;
            });
    return result;
}

}  // namespace platform
