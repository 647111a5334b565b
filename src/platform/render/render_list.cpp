/*
 * Turns the live components of one engine into plain arrays that can be drawn without looking at
 * the scene again. Build sorts the cameras, picks the light, gathers the effects once, and then
 * fills one view per camera: renderers are culled by layer, distance and frustum, batched, and
 * sorted near to far before the effect triangles are added. The near keys are scratch shared by
 * the views, so each view must be sorted before the next one is filled. The effect lists hold
 * pointers to live components and are refilled by each Build.
 */
#include "platform/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fx/particle_effect.h"
#include "platform/fx/radial_blur.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_settings.h"

namespace rk {
namespace {

// Radius of each unit shape around its centre (the meshes' bounding spheres).
float UnitRadius(MeshShape shape) {
  // Computed on the first call and kept. Detail 0 is enough, because the bounding radii come from
  // the shapes' dimensions and not from the tessellation.
  static const std::array<float, kMeshShapeCount> radii = [] {
    std::array<float, kMeshShapeCount> r{};
    for (int s = 0; s < kMeshShapeCount; ++s)
      r[static_cast<size_t>(s)] = BuildPrimitiveMesh(static_cast<MeshShape>(s), 0).boundingRadius;
    return r;
  }();
  return radii[static_cast<size_t>(shape)];
}

// The six planes (a, b, c, d) of a view-projection, inside where a*x + b*y + c*z + d >= 0.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm indexes by column first, so these gather the rows. A point is inside when -w <= x, y, z <=
  // w in clip space; r3 + r0 is the test x >= -w, r3 - r0 the test x <= w.
  const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  std::array<glm::vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // With unit normals the plane equation gives a distance in world units, which SphereVisible
  // compares with a radius.
  for (auto& q : p) q /= glm::length(glm::vec3(q));
  return p;
}

// Rejects a sphere only when it lies wholly behind one plane: with r = 2 a centre 1.5 outside
// stays, one 2.5 outside goes. A sphere near a corner of the frustum can pass without being in
// view, which costs a draw but loses nothing.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

}  // namespace

float NearKey(MeshShape shape, const glm::mat4& model, const glm::vec3& eye, float radius) {
  const glm::vec3 centre{model[3]};
  // The distance is to the endless plane through the shape, not to its edges: with the eye 5 m
  // above a level ground plane the key is 5, even if the plane's centre is 100 m away.
  if (shape == MeshShape::Plane || shape == MeshShape::Quad) {
    // The plane's normal is its local y, the quad's its local z: square to the other two axes.
    const glm::vec3 n = shape == MeshShape::Plane ? glm::cross(glm::vec3(model[2]), glm::vec3(model[0]))
                                                  : glm::cross(glm::vec3(model[0]), glm::vec3(model[1]));
    const float len = glm::length(n);
    // Either side counts the same. A shape scaled to nothing along one of its own axes has no
    // normal and falls through to the sphere distance.
    if (len > 1e-12f) return std::abs(glm::dot(eye - centre, n / len));
  }
  return std::max(0.0f, glm::length(centre - eye) - radius);
}

PixelRect ToPixels(const ViewportRect& r, int w, int h) {
  // Edges are clamped and rounded, and sizes are taken as differences of rounded edges, so
  // viewports that touch leave no gap or overlap. At 1001 pixels, halves starting at 0 and 0.5 get
  // widths 501 and 500.
  const auto fx = [](float v, int size) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * size));
  };
  PixelRect p;
  p.x = fx(r.x, w);
  p.y = fx(r.y, h);
  p.width = std::max(0, fx(r.x + r.width, w) - p.x);
  p.height = std::max(0, fx(r.y + r.height, h) - p.y);
  return p;
}

void RenderList::Build(const Engine& engine, const RenderQuality& quality, int screen_width,
                       int screen_height) {
  // 1. Cameras of this engine, in drawing order.
  cameras_.clear();
  for (const Camera* c : Camera::Live())
    if (&c->engine() == &engine) cameras_.push_back(c);
  // Creation order breaks ties because std::sort does not keep equal elements in place.
  std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->creationOrder() < b->creationOrder();
  });
  // The array grows but does not shrink. Entries from view_count_ on are left over from earlier
  // frames, and begin() and end() leave them out.
  if (views_.size() < cameras_.size()) views_.resize(cameras_.size());
  view_count_ = static_cast<int>(cameras_.size());

  // 2. Light and fog.
  lighting_ = {};
  const Light* sun = nullptr;
  // One light is used, the earliest created. Without one, the reset above leaves black light
  // travelling straight down.
  for (const Light* l : Light::Live())
    if (&l->engine() == &engine && (!sun || l->creationOrder() < sun->creationOrder())) sun = l;
  if (sun) {
    lighting_.direction = sun->direction();
    lighting_.color = glm::vec3(sun->color) * sun->intensity;
  }
  lighting_.ambient = glm::vec3(RenderSettings::ambientLight);
  lighting_.fog = RenderSettings::fog;
  lighting_.fogColor = glm::vec3(RenderSettings::fogColor);
  // A negative density would make visibility grow with distance.
  lighting_.fogDensity = std::max(0.0f, RenderSettings::fogDensity);

  // 3. Effects of the scene, from their live lists.
  GatherEffects(engine);

  // 4. Per camera: the renderers it sees, batched by shape and pattern.
  for (int vi = 0; vi < view_count_; ++vi) {
    const Camera& cam = *cameras_[static_cast<size_t>(vi)];
    CameraView& v = views_[static_cast<size_t>(vi)];
    v.camera = &cam;
    v.rect = cam.rect;
    const PixelRect px = ToPixels(cam.rect, screen_width, screen_height);
    // An empty viewport has no aspect ratio; 1 avoids the division by zero.
    const float aspect = px.height > 0 ? static_cast<float>(px.width) / static_cast<float>(px.height) : 1.0f;
    v.view = cam.ViewMatrix();
    v.projection = cam.ProjectionMatrix(aspect);
    v.position = cam.transform().position();
    v.background = cam.backgroundColor;
    v.clearColor = cam.clearFlags == CameraClear::SolidColor;
    for (auto& b : v.batches) b.clear();
    // Entry i of a key list belongs to instance i of the same batch, so both are cleared and
    // filled together.
    for (auto& k : keys_) k.clear();
    v.instanceCount = 0;

    // Projection times view gives planes in world space, where the sphere centres are.
    const auto planes = FrustumPlanes(v.projection * v.view);
    // The quality level's draw distance shortens perspective cameras only: a far plane of 1000
    // becomes 260 at Medium, while an orthographic camera keeps its 1000.
    const float reach =
        cam.orthographic ? cam.farClipPlane : std::min(cam.farClipPlane, quality.drawDistance);
    for (const MeshRenderer* r : MeshRenderer::Live()) {
      if (!r->visible || &r->engine() != &engine) continue;
      const GameObject& o = r->gameObject();
      // The mask has one bit per layer: layer 3 needs the bit of value 8. The & 31 keeps the shift
      // within 32 bits.
      if (((static_cast<unsigned>(cam.cullingMask) >> (o.layer & 31)) & 1u) == 0) continue;
      const glm::mat4 model = o.transform().localToWorld();
      const glm::vec3 centre{model[3]};
      // The longest axis sets the radius, so the sphere still encloses an unevenly scaled shape: a
      // box scaled 2, 1, 6 gets 0.866 x 6, about 5.2.
      const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
      const float radius = UnitRadius(r->shape) * scale;
      // Measured to the near side of the sphere: with a reach of 260 and a radius of 5, a centre
      // at 264 stays and one at 266 is dropped.
      if (glm::length(centre - v.position) - radius > reach) continue;
      if (!SphereVisible(planes, centre, radius)) continue;
      const auto batch = static_cast<size_t>(BatchIndex(r->shape, r->pattern));
      v.batches[batch].push_back(
          {model,
           r->color,
           r->patternColor,
           {r->textureScale.x, r->textureScale.y, r->textureOffset.x, r->textureOffset.y}});
      keys_[batch].push_back(NearKey(r->shape, model, v.position, radius));
      ++v.instanceCount;
    }
    SortNearFirst(v);
    AddEffects(v, cam, quality);
  }
}

// Sorts small indices by key and then copies each instance once into place: keys 9, 2, 5 give the
// order 1, 2, 0. The keys themselves stay unsorted, so afterwards they no longer match the batch.
void RenderList::SortNearFirst(CameraView& v) {
  std::array<float, kBatchCount> nearest{};
  for (int b = 0; b < kBatchCount; ++b) {
    auto& batch = v.batches[static_cast<size_t>(b)];
    const auto& keys = keys_[static_cast<size_t>(b)];
    v.batchOrder[static_cast<size_t>(b)] = b;
    nearest[static_cast<size_t>(b)] = keys.empty() ? 0.0f : *std::min_element(keys.begin(), keys.end());
    // Comes after the batch's order entry and nearest key are set, since the sort of batches below
    // needs them for short batches too.
    if (batch.size() < 2) continue;
    order_.resize(batch.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int c) {
      return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(c)];
    });
    sorted_.clear();
    for (const int i : order_) sorted_.push_back(batch[static_cast<size_t>(i)]);
    std::copy(sorted_.begin(), sorted_.end(), batch.begin());
  }
  std::stable_sort(v.batchOrder.begin(), v.batchOrder.end(), [&](int a, int c) {
    const bool ea = v.batches[static_cast<size_t>(a)].empty(), ec = v.batches[static_cast<size_t>(c)].empty();
    // True only when a has instances and c has none. Two empty batches both have key 0 and keep
    // their index order.
    if (ea != ec) return ec;  // empty batches last
    return nearest[static_cast<size_t>(a)] < nearest[static_cast<size_t>(c)];
  });
}

void RenderList::GatherEffects(const Engine& engine) {
  particles_.clear();
  lines_.clear();
  shadows_.clear();
  for (const BlobShadow* s : BlobShadow::Live())
    if (&s->engine() == &engine) shadows_.push_back(s);
  for (const ParticleEffect* p : ParticleEffect::Live())
    if (&p->engine() == &engine && p->isActiveAndEnabled() && p->particleCount() > 0) particles_.push_back(p);
  // A line needs two points to have a segment.
  for (const LineRenderer* l : LineRenderer::Live())
    if (&l->engine() == &engine && l->isActiveAndEnabled() && l->positionCount >= 2) lines_.push_back(l);
  // Blended effects overlap: draw them in the order they were made, whatever order the live lists hold.
  const auto made_first = [](const auto* a, const auto* b) {
    return a->creationOrder() < b->creationOrder();
  };
  std::sort(particles_.begin(), particles_.end(), made_first);
  std::sort(lines_.begin(), lines_.end(), made_first);
}

// Writes the view's effects as loose triangles in drawing order. It reads v.view and v.position,
// so Build has to set those first.
void RenderList::AddEffects(CameraView& v, const Camera& cam, const RenderQuality& quality) {
  v.effects.clear();
  v.blurIntensity = 0.0f;
  const auto* blur = cam.GetComponent<RadialBlur>();
  // The check for at least 2 taps also keeps the upper bound of the clamp below from falling under
  // its lower one. A blur asking for 8 samples gets 4 where the quality allows 4.
  if (blur && blur->active() && quality.blurSamples >= 2) {
    v.blurIntensity = blur->intensity;
    // Flips y, as the view measures from the bottom: 0.25 becomes 0.75.
    v.blurCenter = {blur->centerX, 1.0f - blur->centerY};
    v.blurSamples = std::clamp(blur->samples, 2, std::min(16, quality.blurSamples));
  }
  // Layers are tested here and not while gathering, because the gathered lists serve all cameras
  // and each has its own mask.
  const auto visible = [&](const GameObject& o) {
    return ((static_cast<unsigned>(cam.cullingMask) >> (o.layer & 31)) & 1u) != 0;
  };
  // Billboards face the camera: its right and up axes in world space.
  const glm::vec3 right{v.view[0][0], v.view[1][0], v.view[2][0]};
  const glm::vec3 up{v.view[0][1], v.view[1][1], v.view[2][1]};
  // Two triangles, a-b-c and a-c-d. Corners a and b take the first colour, c and d the second, so
  // a colour change runs from edge a-b to edge c-d.
  const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub,
                        glm::vec2 uc, glm::vec2 ud, glm::vec4 ca, glm::vec4 cb) {
    v.effects.push_back({a, ua, ca});
    v.effects.push_back({b, ub, ca});
    v.effects.push_back({c, uc, cb});
    v.effects.push_back({a, ua, ca});
    v.effects.push_back({c, uc, cb});
    v.effects.push_back({d, ud, cb});
  };
  // Shadows first: flat discs on the ground, under the particles.
  for (const BlobShadow* s : shadows_) {
    if (!visible(s->gameObject())) continue;
    const BlobShadow::Footprint f = s->Compute();
    if (f.alpha <= 0.003f) continue;
    const glm::vec4 c{0.0f, 0.0f, 0.0f, f.alpha};
    const glm::vec3 m = f.centre;
    quad(m - f.halfX - f.halfZ, m + f.halfX - f.halfZ, m + f.halfX + f.halfZ, m - f.halfX + f.halfZ, {0, 0},
         {1, 0}, {1, 1}, {0, 1}, c, c);
  }
  for (const ParticleEffect* p : particles_) {
    if (!visible(p->gameObject())) continue;
    // Particles not in world space follow the object's transform. It moves their centres only; the
    // billboard's size is applied afterwards along the camera axes, so the object's scale does not
    // change it.
    const glm::mat4 to_world = p->worldSpace ? glm::mat4(1.0f) : p->transform().localToWorld();
    for (const Particle& q : p->particles()) {
      const glm::vec3 c{to_world * glm::vec4(q.position, 1.0f)};
      const glm::vec3 r = right * (q.size * 0.5f), u = up * (q.size * 0.5f);
      quad(c - r - u, c + r - u, c + r + u, c - r + u, {0, 0}, {1, 0}, {1, 1}, {0, 1}, q.colour, q.colour);
    }
  }
  for (const LineRenderer* l : lines_) {
    if (!visible(l->gameObject())) continue;
    const int n = l->positionCount;
    // Four points make three segments, or four when looped, the last one wrapping back to point 0.
    const int segments = l->loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
      const glm::vec3 a = l->WorldPosition(i), b = l->WorldPosition((i + 1) % n);
      const float ta = static_cast<float>(i) / static_cast<float>(std::max(1, n - 1));
      // In a loop of four points the closing segment has ta = 1 and tb = 4/3. The min below holds
      // tb at 1, so that segment keeps the end width and colour.
      const float tb = static_cast<float>(i + 1) / static_cast<float>(std::max(1, n - 1));
      // The strip's width lies across the segment, in the plane facing the camera.
      glm::vec3 side = glm::cross(b - a, v.position - (a + b) * 0.5f);
      const float len = glm::length(side);
      // A segment of no length, or one pointing straight at the eye, has no sideways direction to
      // normalise and is left out.
      if (len < 1e-6f) continue;
      side /= len;
      const float wa = glm::mix(l->startWidth, l->endWidth, ta) * 0.5f;
      const float wb = glm::mix(l->startWidth, l->endWidth, std::min(tb, 1.0f)) * 0.5f;
      const glm::vec4 ca = glm::mix(l->startColour, l->endColour, ta);
      const glm::vec4 cb = glm::mix(l->startColour, l->endColour, std::min(tb, 1.0f));
      const glm::vec2 mid{0.5f, 0.5f};
      quad(a - side * wa, a + side * wa, b + side * wb, b - side * wb, mid, mid, mid, mid, ca, cb);
    }
  }
}

}  // namespace rk
