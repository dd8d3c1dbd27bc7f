/*
 * Tracks whether a GL context exists and numbers each change, which lets Name::Valid reject stale
 * names.
 */
#include "platform/base/Log.h"
#include "platform/render/GlPrivate.h"

#include <fmt/format.h>

namespace platform::gl {

namespace {
bool hasContext = false;
// Starts above the 0 of a default Name.
unsigned generation = 1;
}  // namespace

bool HasContext() {
    return hasContext;
}

unsigned Generation() {
    return generation;
}

void ContextMade() {
    hasContext = true;
    ++generation;
}

void ContextLost() {
    hasContext = false;
    ++generation;
}

void CheckErrors(const char* where) {
    if (!hasContext) return;
    // One call reports one error flag, so loop until none is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        Log::Error(fmt::format("GL error 0x{:04x} in {}", error, where));
}

}  // namespace platform::gl
