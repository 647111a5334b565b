#pragma once
// The OpenGL ES 3.0 renderer: flat-shaded, lit, fogged primitives drawn with one instanced draw per
// (shape, pattern) batch and camera, at the quality level's render scale, stretched to the window.
// Needs a current GL ES 3 context on this thread for its whole life (the window creates it).
#include <memory>
#include <string>

#include "platform/render/renderer.h"

namespace rk {

// Null, with the reason in *error, when the context lacks what the renderer needs.
std::unique_ptr<Renderer> CreateGlRenderer(std::string* error);

}  // namespace rk
