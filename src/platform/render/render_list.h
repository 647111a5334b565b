#pragma once
// What one frame draws, gathered on the CPU: for each enabled camera in depth order, the visible mesh
// renderers grouped by (shape, pattern) as instance arrays, plus the light and fog. The GL renderer uploads
// and draws it; tests read it. Buffers keep their capacity across frames (no steady-state allocation).
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_quality.h"

namespace rk {

class Engine;

// One drawn primitive: 112 bytes, uploaded as per-instance vertex attributes.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 patternColor;
  glm::vec4 uvTransform;  // scale u, scale v, offset u, offset v
};

inline constexpr int kBatchCount = kMeshShapeCount * kMeshPatternCount;
inline constexpr int BatchIndex(MeshShape s, MeshPattern p) {
  return static_cast<int>(s) * kMeshPatternCount + static_cast<int>(p);
}

// A vertex of the blended effects (particle billboards, line strips), already in world space.
struct EffectVertex {
  glm::vec3 position;
  glm::vec2 uv;  // particles: 0..1 over the billboard (drawn as a soft disc); lines: 0.5, 0.5 (solid)
  glm::vec4 color;
};

// A viewport in pixels of the target, origin at the bottom left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelRect ToPixels(const ViewportRect& r, int target_width, int target_height);

struct CameraView {
  const Camera* camera = nullptr;
  glm::mat4 view{1.0f}, projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec4 background{0.0f};
  bool clearColor = true;
  ViewportRect rect{};
  std::array<std::vector<InstanceData>, kBatchCount> batches;  // each nearest first (NearKey)
  // Batch indices in drawing order: the batch with the nearest instance first, so that what lies behind
  // fails the depth test before it is shaded. Ties keep the index order.
  std::array<int, kBatchCount> batchOrder{};
  int instanceCount = 0;
  std::vector<EffectVertex>
      effects;  // triangles (shadows, particles, lines), drawn blended after the batches
  // The camera's radial blur (0 intensity: none), centre in 0..1 of the viewport, origin bottom left.
  float blurIntensity = 0.0f;
  glm::vec2 blurCenter{0.5f};
  int blurSamples = 0;
};

struct SceneLighting {
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // travel direction of the light
  glm::vec3 color{0.0f};                   // colour x intensity; 0 without a light
  glm::vec3 ambient{0.0f};
  bool fog = false;
  glm::vec3 fogColor{0.0f};
  float fogDensity = 0.0f;
};

// How near an instance is for drawing order, in metres from the eye: for a flat shape (plane, quad) the
// eye's height over its surface, so that of the layered road surfaces the top one comes first; for a solid
// one the distance to its bounding sphere (0 inside it).
float NearKey(MeshShape shape, const glm::mat4& model, const glm::vec3& eye, float radius);

class RenderList {
 public:
  // Gathers the renderers of `engine` for a screen of this size in pixels.
  void Build(const Engine& engine, const RenderQuality& quality, int screen_width, int screen_height);

  // Views in drawing order (ascending camera depth; equal depths in creation order).
  const CameraView* begin() const { return views_.data(); }
  const CameraView* end() const { return views_.data() + view_count_; }
  int viewCount() const { return view_count_; }
  const CameraView& view(int i) const { return views_[static_cast<size_t>(i)]; }
  const SceneLighting& lighting() const { return lighting_; }

 private:
  void GatherEffects(const Engine& engine);
  // Orders each batch's instances and the batches themselves nearest first.
  void SortNearFirst(CameraView& v);
  void AddEffects(CameraView& v, const Camera& cam, const RenderQuality& quality);

  std::vector<CameraView> views_;
  std::vector<const class ParticleEffect*> particles_;
  std::vector<const class LineRenderer*> lines_;
  std::vector<const class BlobShadow*> shadows_;
  int view_count_ = 0;
  std::vector<const Camera*> cameras_;
  // Reused each frame: per batch the near keys of its instances, and a sort's scratch.
  std::array<std::vector<float>, kBatchCount> keys_;
  std::vector<int> order_;
  std::vector<InstanceData> sorted_;
  SceneLighting lighting_;
};

}  // namespace rk
