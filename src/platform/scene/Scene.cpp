#include "platform/scene/World.h"

namespace platform {

Scene::Scene(World& world, std::string name, int buildIndex) : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Objects are destroyed through the world, with their destruction steps,
    // before a scene goes; this only releases memory left at teardown.
    roots_.clear();
    for (const auto& object : objects_) object->destroyRequested_ = true;
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<SceneObject*> Scene::RootObjects() const {
    return roots_;
}

}  // namespace platform
