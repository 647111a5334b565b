/*
 * Turns shader bodies into a linked GL program and reads back GL errors for the renderer's passes.
 * BuildProgram compiles the vertex body, then the fragment body, both behind the same version line
 * and defines, and links them. A failure at any stage deletes what was created so far, leaves the
 * log in the error string and returns 0, so a caller holds either a whole program or nothing.
 */
#include "platform/render/gl_program.h"

#include <string_view>

namespace rk::gl {
namespace {

constexpr std::string_view kVersion = "#version 300 es\n";

GLuint Compile(GLenum kind, const char* body, const std::string& defines, std::string* error) {
  std::string text(kVersion);
  text += defines;
  // Restarts line numbering, so the line numbers in the compiler's log count from the start of the
  // body however many defines precede it.
  text += "#line 1\n";
  text += body;
  const GLuint s = glCreateShader(kind);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return s;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
  glGetShaderInfoLog(s, len, nullptr, log.data());
  *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  glDeleteShader(s);
  return 0;
}

}  // namespace

GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& defines,
                    std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return p;
  GLint len = 0;
  glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
  glGetProgramInfoLog(p, len, nullptr, log.data());
  *error = "link: " + log;
  glDeleteProgram(p);
  return 0;
}

std::string TakeError() {
  std::string first;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    // Keeps looping after the first error, since glGetError hands back one flag per call and the
    // rest would surface at a later, unrelated check.
    if (!first.empty()) continue;
    switch (e) {
      case GL_INVALID_ENUM:
        first = "GL_INVALID_ENUM";
        break;
      case GL_INVALID_VALUE:
        first = "GL_INVALID_VALUE";
        break;
      case GL_INVALID_OPERATION:
        first = "GL_INVALID_OPERATION";
        break;
      case GL_OUT_OF_MEMORY:
        first = "GL_OUT_OF_MEMORY";
        break;
      case GL_INVALID_FRAMEBUFFER_OPERATION:
        first = "GL_INVALID_FRAMEBUFFER_OPERATION";
        break;
      default:
        first = "GL error " + std::to_string(e);
    }
  }
  return first;
}

}  // namespace rk::gl
