#pragma once
// Draws a RenderList: per camera, clear its viewport, then one instanced draw per non-empty batch, nearest
// batch first (what is hidden behind it fails the depth test before it is shaded), then, when the edges
// are smoothed, one instanced draw of outline strips per batch (blended, see gl_edge_shaders.h), then the
// camera's blended effects.
// Internal to render/.
#include <array>
#include <cstdint>
#include <string>

#include "platform/render/gl_effect_pass.h"
#include "platform/render/gl_program.h"
#include "platform/render/render_list.h"

namespace rk::gl {

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init(std::string* error);
  // Into the currently bound framebuffer of `width` x `height` pixels. Returns the number of draws.
  // `smooth_edges` adds the outline strips.
  int Draw(const RenderList& list, int width, int height, const RenderQuality& quality, bool smooth_edges);

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei vertexCount = 0;  // three per triangle, each with its face's normal
    bool closed = true;
  };
  struct EdgeStrips {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, camPos = -1, lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1,
          fogDensity = -1;
    GLint halfViewport = -1, width = -1;  // edge programs only
    uint64_t uploadedFor = 0;             // the camera draw its uniforms were last set for
  };
  using Programs = std::array<Program, kMeshPatternCount * 2>;
  // Programs by pattern and fog mode (0 per vertex, 1 per pixel).
  static Program& ProgramFor(Programs& programs, MeshPattern pattern, bool per_pixel_fog) {
    return programs[static_cast<size_t>(pattern) * 2 + (per_pixel_fog ? 1 : 0)];
  }
  bool BuildVariant(Program& p, const char* vertex, MeshPattern pattern, bool per_pixel_fog,
                    const std::string& extra, std::string* error);
  // The edge program of that pattern and fog, built when first drawn with (a start that never smooths
  // outlines compiles none); null, with one warning, once a build failed: outlines stay plain.
  Program* EdgeProgram(MeshPattern pattern, bool per_pixel_fog);
  void BuildMeshes(int detail);
  void PointInstances(size_t byte_offset);
  // The uniforms every program of the pass shares, once per camera.
  void Upload(Program& p, const CameraView& v, const SceneLighting& light, float fog_density);

  Programs programs_{};
  Programs edge_programs_{};
  std::array<Mesh, kMeshShapeCount> meshes_{};
  std::array<EdgeStrips, kMeshShapeCount> edges_{};
  bool edges_failed_ = false;
  int mesh_detail_ = -1;
  EffectPass effects_;
  GLuint instance_buffer_ = 0;
  size_t instance_capacity_ = 0;  // bytes
  uint64_t upload_serial_ = 0;    // one per camera drawn
};

}  // namespace rk::gl
