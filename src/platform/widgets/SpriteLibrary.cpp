/*
 * Looks up pictures by path and creates them on first demand. Find tries stored sprites, then
 * makers, then a file in the folder, and keeps what it obtains. Paths that fail are remembered, so
 * that the disk and the log are not hit on each request.
 */
#include "platform/widgets/SpriteLibrary.h"

#include <filesystem>
#include <utility>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/render/Texture.h"

namespace platform {

void SpriteLibrary::SetFolder(std::string folder, float pixelsPerUnit) {
    folder_ = std::move(folder);
    pixelsPerUnit_ = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
    // Earlier failures may succeed in the new folder, so they are forgotten; sprites already held
    // stay as they are.
    missing_.clear();
}

void SpriteLibrary::Add(const std::string& path, Sprite sprite) {
    sprites_[path] = std::move(sprite);
    makers_.erase(path);
    missing_.erase(path);
}

void SpriteLibrary::AddMaker(const std::string& path, std::function<Sprite()> make) {
    sprites_.erase(path);
    makers_[path] = std::move(make);
    missing_.erase(path);
}

// The pointer refers to the map's own entry: adding other paths leaves it valid, Add on the same
// path changes what it shows, and AddMaker on that path invalidates it.
const Sprite* SpriteLibrary::Find(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return &it->second;
    if (auto it = makers_.find(path); it != makers_.end()) {
        const std::function<Sprite()> make = std::move(it->second);
        // Removed before it runs, so a maker that asks for its own path does not call itself
        // again.
        makers_.erase(it);
        return &(sprites_[path] = make());
    }
    // With no folder set this returns null without logging or recording the path as missing.
    if (missing_.count(path) || folder_.empty()) return nullptr;
    // Paths are ours, never a player's, but keep them inside the folder all the same.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
        missing_[path] = true;
        Log::Error(Format("No picture may be named \"{0}\".", path));
        return nullptr;
    }
    const std::string file = (std::filesystem::path(folder_) / (path + ".png")).string();
    std::string error;
    std::shared_ptr<Texture> texture = Texture::Load(file, error);
    if (!texture) {
        missing_[path] = true;
        Log::Error(Format("Missing picture {0}: {1}", file, error));
        return nullptr;
    }
    Sprite sprite;
    sprite.texture = std::move(texture);
    sprite.pixelsPerUnit = pixelsPerUnit_;
    return &(sprites_[path] = std::move(sprite));
}

Sprite SpriteLibrary::Get(const std::string& path) {
    const Sprite* sprite = Find(path);
    return sprite ? *sprite : Sprite{};
}

}  // namespace platform
