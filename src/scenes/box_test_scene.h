#pragma once
// A renderer test scene (build index 90, "BoxTest"): 300 boxes of many colours turning over a striped
// road and a checkered ground, under a sun, with fog and a minimap camera. For benchmarks and screenshots.
namespace rk {
inline constexpr int kBoxTestSceneIndex = 90;
void RegisterBoxTestScene();
}  // namespace rk
