#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/widgets/Sprite.h"

namespace platform {

class World;

/// The world's named pictures, found by a path such as "Home/SingleRace".
///
/// A path that was added in code (a picture drawn at run time) answers that sprite; one
/// given a maker is drawn by it when first asked for, and kept; otherwise the library
/// loads "{folder}/{path}.png" once, at `pixelsPerUnit` texture pixels per canvas unit,
/// and keeps it. A path that is none of these gives nothing and logs one error naming
/// the file. Main thread only.
class SpriteLibrary {
public:
    explicit SpriteLibrary(World&) {}

    /// Where baked pictures are read from, and how densely they were drawn.
    void SetFolder(std::string folder, float pixelsPerUnit);
    const std::string& Folder() const { return folder_; }
    /// Adds or replaces a picture made in code.
    void Add(const std::string& path, Sprite sprite);
    /// Adds or replaces a picture that `make` draws the first time it is asked for.
    void AddMaker(const std::string& path, std::function<Sprite()> make);
    /// The picture at `path`, or null when there is none.
    const Sprite* Find(const std::string& path);
    /// The picture at `path`, or a plain sprite (drawn as its colour) when there is none.
    Sprite Get(const std::string& path);

private:
    std::string folder_;
    float pixelsPerUnit_ = 1.f;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, std::function<Sprite()>> makers_;
    std::map<std::string, bool> missing_;
};

}  // namespace platform
