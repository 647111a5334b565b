#pragma once
// How the 3D view smooths its edges. Multisampling draws several samples a pixel (sharp, costly in a
// software rasteriser: every sample is shaded and stored); Fxaa is one full-screen edge filter after the
// scene (cheap on a graphics card, a full-screen read in a software one); Edges draws a faded strip a
// pixel wide along the outline of every shape as seen, which costs only the outline's pixels. The UI is
// drawn after any of them and is never filtered.
#include <optional>
#include <string_view>

namespace rk {

enum class AntialiasMode { None, Fxaa, Msaa2, Msaa4, Edges };

// "None", "Fxaa", "Msaa2", "Msaa4", "Edges".
const char* AntialiasModeName(AntialiasMode mode);
// The mode of that name, or nothing for any other text.
std::optional<AntialiasMode> AntialiasModeFromName(std::string_view name);
// Samples per pixel the mode draws the scene with: 1 for None, Fxaa and Edges.
int AntialiasSamples(AntialiasMode mode);

}  // namespace rk
