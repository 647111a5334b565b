#pragma once
// GL helpers shared by the renderer's passes. Internal to render/: only .cpp files of this folder include it.
#include <GLES3/gl3.h>

#include <string>

namespace rk::gl {

// Compiles and links a program from `#version 300 es` sources; `defines` lines go after the version line.
// 0 with the compiler's log in *error on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& defines, std::string* error);

// Drains the GL error queue; the name of the first error, or empty.
std::string TakeError();

}  // namespace rk::gl
