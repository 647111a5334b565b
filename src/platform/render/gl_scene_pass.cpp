/*
 * Draws the opaque shapes of each camera with instancing, then optional blended outline strips,
 * then the camera's effects. Init builds the scene programs and the GL objects, and BuildMeshes
 * fills the static geometry, again whenever the sphere detail changes. For each camera, Draw
 * uploads the instances of all batches into one shared buffer and walks the same batches to draw
 * them, aiming the instance attributes at each batch's bytes. Surfaces and strips read the same
 * instance data, so an outline follows its shape without a second upload. Vertex arrays, the
 * instance buffer and the upload serial are shared state, which makes the order of binds and
 * uploads matter.
 */
#include "platform/render/gl_scene_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/edge_mesh.h"
#include "platform/render/flat_mesh.h"
#include "platform/render/gl_edge_shaders.h"
#include "platform/render/gl_scene_shaders.h"
#include "platform/render/primitive_mesh.h"

namespace rk::gl {
namespace {

// The model matrix is a mat4 and takes four locations, 2 to 5, which is why the colour starts at
// 6. The instance attributes fill 2 to 8 without a gap; the loops in BuildMeshes rely on that.
constexpr GLuint kPosition = 0, kUv = 1, kModel = 2, kColor = 6, kPatternColor = 7, kUvTransform = 8,
                 kNormal = 9;
// The edge strips' own attributes (the instance attributes keep their places).
constexpr GLuint kEdgeA = 0, kEdgeB = 1, kOppositeA = 9, kOppositeB = 10, kEdgeUvA = 11, kEdgeUvB = 12,
                 kCorner = 13;
// The outline strip's width: a pixel, the most a staircase of the outline is off the true edge.
constexpr float kEdgeWidthPx = 1.0f;

// Calls f(shape, pattern, batch, offset) for each non-empty batch of `v` in drawing order, `offset` being
// where the batch starts in the camera's instance upload (bytes); stops where f returns false.
template <typename F>
void ForEachBatch(const CameraView& v, F&& f) {
  // An entry b of batchOrder packs shape and pattern as shape * kMeshPatternCount + pattern: with
  // 4 patterns, 6 would be shape 1, pattern 2. The offset grows only by drawn batches, so the
  // upload walk and the draw walks arrive at the same offsets as long as the batches do not change
  // between them.
  size_t offset = 0;
  for (const int b : v.batchOrder) {
    const auto& batch = v.batches[static_cast<size_t>(b)];
    if (batch.empty()) continue;
    if (!f(static_cast<size_t>(b / kMeshPatternCount), static_cast<MeshPattern>(b % kMeshPatternCount), batch,
           offset))
      return;
    offset += batch.size() * sizeof(InstanceData);
  }
}

// The text selects a branch of the shaders at compile time, so each pattern is a program of its
// own. A plain surface adds no define.
const char* PatternDefine(MeshPattern p) {
  switch (p) {
    case MeshPattern::Stripes:
      return "#define PATTERN_STRIPES 1\n";
    case MeshPattern::Checker:
      return "#define PATTERN_CHECKER 1\n";
    case MeshPattern::Sign:
      return "#define PATTERN_SIGN 1\n";
    case MeshPattern::None:
      break;
  }
  return "";
}

}  // namespace

// Names still 0 were never created, as after an Init that stopped early or for outline programs
// that no frame asked for.
ScenePass::~ScenePass() {
  for (const Programs* programs : {&programs_, &edge_programs_})
    for (const auto& p : *programs)
      if (p.id) glDeleteProgram(p.id);
  for (auto& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
  }
  for (auto& e : edges_) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
  }
  if (instance_buffer_) glDeleteBuffers(1, &instance_buffer_);
}

// Compiles one variant into p and looks up its uniforms. Surfaces and outline strips both come
// through here with the same fragment shader; they differ in the vertex source and in the extra
// defines. A uniform the variant does not use gets location -1, which the glUniform calls silently
// ignore.
bool ScenePass::BuildVariant(Program& p, const char* vertex, MeshPattern pattern, bool per_pixel_fog,
                             const std::string& extra, std::string* error) {
  std::string defines = PatternDefine(pattern) + extra;
  if (per_pixel_fog) defines += "#define FOG_PER_PIXEL 1\n";
  p.id = BuildProgram(vertex, kSceneFragmentShader, defines, error);
  if (!p.id) return false;
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.camPos = glGetUniformLocation(p.id, "uCamPos");
  p.lightDir = glGetUniformLocation(p.id, "uLightDir");
  p.lightColor = glGetUniformLocation(p.id, "uLightColor");
  p.ambient = glGetUniformLocation(p.id, "uAmbient");
  p.fogColor = glGetUniformLocation(p.id, "uFogColor");
  p.fogDensity = glGetUniformLocation(p.id, "uFogDensity");
  p.halfViewport = glGetUniformLocation(p.id, "uHalfViewport");
  p.width = glGetUniformLocation(p.id, "uWidth");
  return true;
}

// Outline programs are built on first use, so a mode without outlines never compiles them. One
// failure switches the strips off for the life of this pass: later calls return null at once
// instead of compiling and warning again each frame.
ScenePass::Program* ScenePass::EdgeProgram(MeshPattern pattern, bool per_pixel_fog) {
  if (edges_failed_) return nullptr;
  Program& p = ProgramFor(edge_programs_, pattern, per_pixel_fog);
  if (p.id) return &p;
  std::string error;
  // Joined once and kept, as this text is the same for each pattern and fog choice.
  static const std::string vertex = std::string(kSurfaceVertexCommon) + kEdgeVertexShader;
  if (BuildVariant(p, vertex.c_str(), pattern, per_pixel_fog, "#define EDGE_PASS 1\n", &error)) return &p;
  edges_failed_ = true;
  log::warn("renderer: the outline strips are off: " + error);
  return nullptr;
}

bool ScenePass::Init(std::string* error) {
  const std::string vertex = std::string(kSurfaceVertexCommon) + kSceneVertexShader;
  // Scene programs are built up front for each pattern with and without per-pixel fog, so a change
  // of quality compiles none of them in the middle of a frame.
  for (int pat = 0; pat < kMeshPatternCount; ++pat)
    for (const bool fog : {false, true})
      if (!BuildVariant(ProgramFor(programs_, static_cast<MeshPattern>(pat), fog), vertex.c_str(),
                        static_cast<MeshPattern>(pat), fog, "", error))
        return false;
  if (!effects_.Init(error)) return false;
  // The instance buffer and the vertex arrays must exist before BuildMeshes, which binds them.
  glGenBuffers(1, &instance_buffer_);
  for (auto& m : meshes_) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
  }
  for (auto& e : edges_) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
  }
  // Only a starting detail; Draw rebuilds when the quality asks for another.
  BuildMeshes(2);
  const std::string gl_error = TakeError();
  if (!gl_error.empty()) {
    *error = "scene pass set-up: " + gl_error;
    return false;
  }
  return true;
}

// Fills the existing buffers again rather than creating new ones, so it can run any number of
// times after Init. Each shape gets a surface mesh and the edge strips derived from that same
// mesh, which keeps the outline on the surface at any detail.
void ScenePass::BuildMeshes(int detail) {
  mesh_detail_ = detail;
  for (int s = 0; s < kMeshShapeCount; ++s) {
    const PrimitiveMesh pm = BuildPrimitiveMesh(static_cast<MeshShape>(s), detail);
    const std::vector<FlatVertex> vertices = FlatShaded(pm);
    Mesh& m = meshes_[static_cast<size_t>(s)];
    m.vertexCount = static_cast<GLsizei>(vertices.size());
    m.closed = pm.closed;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // With a buffer bound, the pointer argument of glVertexAttribPointer is read as a byte offset
    // into it.
    const auto at = [](size_t field) { return reinterpret_cast<const void*>(field); };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          at(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), at(offsetof(FlatVertex, uv)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          at(offsetof(FlatVertex, normal)));
    // Per-instance attributes come from the shared instance buffer; PointInstances aims them per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // Enabling and the divisor are recorded in the bound vertex array, so they are set once here.
    // Divisor 1 steps these attributes per instance instead of per vertex.
    for (GLuint a = kModel; a <= kUvTransform; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }

    const EdgeMesh em = BuildEdgeMesh(pm);
    EdgeStrips& e = edges_[static_cast<size_t>(s)];
    e.indexCount = static_cast<GLsizei>(em.indices.size());
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(em.vertices.size() * sizeof(EdgeVertex)),
                 em.vertices.data(), GL_STATIC_DRAW);
    const auto edge_attribute = [&](GLuint index, GLint size, size_t field) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(EdgeVertex), at(field));
    };
    edge_attribute(kEdgeA, 3, offsetof(EdgeVertex, a));
    edge_attribute(kEdgeB, 3, offsetof(EdgeVertex, b));
    edge_attribute(kOppositeA, 3, offsetof(EdgeVertex, oppositeA));
    edge_attribute(kOppositeB, 3, offsetof(EdgeVertex, oppositeB));
    edge_attribute(kEdgeUvA, 4, offsetof(EdgeVertex, uvA));
    edge_attribute(kEdgeUvB, 4, offsetof(EdgeVertex, uvB));
    edge_attribute(kCorner, 3, offsetof(EdgeVertex, corner));
    // The index buffer binding belongs to the vertex array, so it must be made while e.vao is
    // bound; Draw then needs to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    // The indices are 16 bits wide, which the GL_UNSIGNED_SHORT in Draw has to match.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(em.indices.size() * sizeof(uint16_t)),
                 em.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    for (GLuint a = kModel; a <= kUvTransform; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  // Unbound so that a later index buffer bind cannot change the last shape's vertex array.
  glBindVertexArray(0);
}

// Aims the instance attributes of the bound vertex array at a batch starting byte_offset into the
// shared buffer. ES 3.0 has no draw call with a base instance, so the start is moved through the
// pointers. The caller must have bound both the vertex array and the instance buffer, since each
// pointer captures the buffer bound at that moment.
void ScenePass::PointInstances(size_t byte_offset) {
  constexpr GLsizei stride = sizeof(InstanceData);
  const auto at = [&](size_t field) { return reinterpret_cast<const void*>(byte_offset + field); };
  // One vec4 per matrix column, 16 bytes apart: column 3 starts 48 bytes into the model matrix.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, model) + c * 16));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
  glVertexAttribPointer(kPatternColor, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(InstanceData, patternColor)));
  glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, uvTransform)));
}

// Sets the per-camera uniforms, at most once per program and camera: a program already marked with
// the current serial returns at once. The program must be in use, because glUniform writes to the
// current one.
void ScenePass::Upload(Program& p, const CameraView& v, const SceneLighting& light, float fog_density) {
  if (p.uploadedFor == upload_serial_) return;
  p.uploadedFor = upload_serial_;
  const glm::mat4 view_proj = v.projection * v.view;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform3fv(p.camPos, 1, glm::value_ptr(v.position));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(light.direction));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
  glUniform3fv(p.fogColor, 1, glm::value_ptr(light.fogColor));
  glUniform1f(p.fogDensity, fog_density);
}

// Returns the number of draw calls made, counting an effects pass that drew as one. The target
// framebuffer must be bound already, and width and height are its size, from which the viewports
// are derived.
int ScenePass::Draw(const RenderList& list, int width, int height, const RenderQuality& quality,
                    bool smooth_edges) {
  if (quality.sphereDetail != mesh_detail_) BuildMeshes(quality.sphereDetail);
  const SceneLighting& light = list.lighting();
  int draws = 0;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The depth mask also governs glClear, so it must be on before the clears below.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // glClear ignores the viewport but obeys the scissor, which is what keeps one camera's clear out
  // of another's area.
  glEnable(GL_SCISSOR_TEST);
  // The engine's space is mirrored on the way to the screen (it looks down +z), so outward faces wind
  // clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  for (const CameraView& v : list) {
    const PixelRect px = ToPixels(v.rect, width, height);
    if (px.width <= 0 || px.height <= 0) continue;
    glViewport(px.x, px.y, px.width, px.height);
    glScissor(px.x, px.y, px.width, px.height);
    if (v.clearColor) {
      glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Colour stays, so this camera draws over what is already there; depth still goes, or
      // earlier cameras' surfaces would hide its own.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Effects can exist without any instances, so they are drawn before moving on.
    if (v.instanceCount == 0) {
      if (effects_.Draw(v, light)) ++draws;
      continue;
    }

    // One upload per camera: every batch back to back.
    const size_t bytes = static_cast<size_t>(v.instanceCount) * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // Grows to twice the need and never shrinks: 1000 bytes against a capacity of 800 makes it
    // 2000, and a following camera needing 1500 keeps 2000.
    if (bytes > instance_capacity_) instance_capacity_ = bytes * 2;
    // A fresh store each time (orphaning), so the upload does not wait for the previous camera's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_), nullptr, GL_STREAM_DRAW);
    ForEachBatch(v, [](size_t, MeshPattern, const auto& batch, size_t offset) {
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(batch.size() * sizeof(InstanceData)), batch.data());
      return true;
    });

    // Fog is distance from the eye; a top-down orthographic view (a minimap) is drawn clear.
    const float fog_density = light.fog && !v.camera->orthographic ? light.fogDensity : 0.0f;
    // A new serial makes the uniforms of each program stale at once, without visiting the
    // programs. It has to change before the first Upload of this camera.
    ++upload_serial_;
    // Starts at 0, not at the previous camera's program, because the effects drawn in between may
    // have left another one in use.
    GLuint bound_program = 0;
    bool cull_on = false;
    glDisable(GL_CULL_FACE);
    ForEachBatch(v, [&](size_t shape, MeshPattern pattern, const auto& batch, size_t offset) {
      Program& p = ProgramFor(programs_, pattern, quality.perPixelFog);
      const Mesh& mesh = meshes_[shape];
      if (p.id != bound_program) {
        glUseProgram(p.id);
        bound_program = p.id;
      }
      // A program's uniforms go up once per camera, not once per batch.
      Upload(p, v, light, fog_density);
      // Closed shapes hide their back faces, so those are culled; open ones can be seen from both
      // sides and are drawn without culling. The state is switched only where it changes between
      // batches.
      if (mesh.closed != cull_on) {
        cull_on = mesh.closed;
        if (cull_on)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
      }
      glBindVertexArray(mesh.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
      PointInstances(offset);
      glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(batch.size()));
      ++draws;
      return true;
    });
    glDisable(GL_CULL_FACE);
    // The outlines, over everything opaque of this camera.
    if (smooth_edges) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Strips are tested against depth but do not write it, so they cannot hide effects or other
      // strips drawn later.
      glDepthMask(GL_FALSE);
      // Lets a strip fragment pass at exactly the depth of the surface it borders.
      glDepthFunc(GL_LEQUAL);
      ForEachBatch(v, [&](size_t shape, MeshPattern pattern, const auto& batch, size_t offset) {
        const EdgeStrips& e = edges_[shape];
        if (e.indexCount == 0) return true;
        Program* edge = EdgeProgram(pattern, quality.perPixelFog);
        // Ends the walk for this camera; the surfaces are already drawn, so only outlines are left
        // out.
        if (!edge) return false;
        Program& p = *edge;
        if (p.id != bound_program) {
          glUseProgram(p.id);
          bound_program = p.id;
        }
        // Checked here as well as in Upload, because Upload marks the program as done and the two
        // strip uniforms below must be set in that same round.
        if (p.uploadedFor != upload_serial_) {
          Upload(p, v, light, fog_density);
          // Half the size of this camera's viewport, not of the target: a camera of 800 x 600
          // gives 400 x 300. It differs between cameras, hence the upload with each new serial.
          glUniform2f(p.halfViewport, 0.5f * static_cast<float>(px.width),
                      0.5f * static_cast<float>(px.height));
          glUniform1f(p.width, kEdgeWidthPx);
        }
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        PointInstances(offset);
        glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(batch.size()));
        ++draws;
        return true;
      });
      // Restored before the next camera, whose depth clear needs the depth mask on and whose
      // surfaces are drawn unblended.
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LESS);
    }
    // Effects come last, after the opaque surfaces and outlines they blend over.
    if (effects_.Draw(v, light)) ++draws;
  }
  // Leaves scissor, culling and depth test off, so the full-window copies and the UI that follow
  // are not cut to the last camera's area or tested against its depth.
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  return draws;
}

}  // namespace rk::gl
