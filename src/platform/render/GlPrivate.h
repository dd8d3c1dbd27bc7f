#pragma once

// GL for this module's .cpp files only.

#include <GLES3/gl3.h>

#include <string>

namespace platform::gl {

/// Whether a GL context is current on this thread (a window is open).
bool HasContext();
/// Changes every time a context is made or lost, so that GPU copies made in
/// an earlier context are known to be stale and are made again.
unsigned Generation();
void ContextMade();
void ContextLost();

/// A GL name together with the context generation it belongs to.
struct Name {
    unsigned id = 0;
    unsigned generation = 0;
    bool Valid() const { return id != 0 && generation == Generation() && HasContext(); }
};

/// Logs GL errors raised since the last check, naming `where`.
void CheckErrors(const char* where);

}  // namespace platform::gl
