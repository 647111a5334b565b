/*
 * Copies the default framebuffer into a tightly packed RGBA vector, turns its rows top first,
 * forces it opaque and encodes it through stb_image_write. SaveBackBufferPng chains the two steps;
 * a zero width or height yields an empty vector, which WritePng reports as an error. Reading needs
 * a current GL context.
 */
#include "platform/render/screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "platform/render/gl_program.h"

namespace rk {

std::vector<unsigned char> ReadBackBuffer(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows follow each other without padding, as the vector's size and the row offsets below assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up; PNG's top down.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> tmp(row);
  // Half the rows suffice: with height 5, rows 0 and 4 swap, then 1 and 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* a = pixels.data() + static_cast<size_t>(y) * row;
    unsigned char* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The window is opaque whatever alpha the drawing left.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string* error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    *error = "no pixels to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool SaveBackBufferPng(const std::string& path, int width, int height, std::string* error) {
  return WritePng(path, width, height, ReadBackBuffer(width, height), error);
}

}  // namespace rk
