#pragma once
// Screenshots: the window's back buffer as a PNG. Read it after the frame is drawn and before the swap
// (after a swap the back buffer's contents are undefined).
#include <string>
#include <vector>

namespace rk {

// Reads `width` x `height` RGBA pixels of the default framebuffer, top row first.
std::vector<unsigned char> ReadBackBuffer(int width, int height);
// Writes RGBA pixels (top row first) as a PNG file. False with the reason in *error.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string* error);
bool SaveBackBufferPng(const std::string& path, int width, int height, std::string* error);

}  // namespace rk
