#pragma once
// How the 3D view smooths its edges. Multisampling draws several samples a pixel (sharp, costly in a
// software rasteriser: every sample is shaded and stored); Fxaa is one full-screen edge filter after the
// scene, cheap everywhere. The UI is drawn after either and is never filtered.
#include <optional>
#include <string_view>

namespace rk {

enum class AntialiasMode { None, Fxaa, Msaa2, Msaa4 };

// "None", "Fxaa", "Msaa2", "Msaa4".
const char* AntialiasModeName(AntialiasMode mode);
// The mode of that name, or nothing for any other text.
std::optional<AntialiasMode> AntialiasModeFromName(std::string_view name);
// Samples per pixel the mode draws the scene with: 1 for None and Fxaa.
int AntialiasSamples(AntialiasMode mode);

}  // namespace rk
