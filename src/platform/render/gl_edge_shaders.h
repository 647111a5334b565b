#pragma once
// GLSL ES 3.00 vertex shader of the edge pass, after kSurfaceVertexCommon of gl_scene_shaders.h (the
// version line and defines are added when compiling); its fragments go through the scene's fragment
// shader with EDGE_PASS defined, which fades them across the strip. Same defines as the scene pass.
// Internal to render/.
//
// Each corner carries its whole edge, so all four corners of a strip agree on what the edge is this
// frame: an outline (its two triangles land on the same side of it on screen, one facing the viewer), the
// end of an open shape, or neither, when the strip collapses to a point outside the view and costs
// nothing more. The strip runs along the edge and reaches one pixel out, away from the face towards the
// viewer, which also gives it its colour and light. It keeps the edge's depth and passes the depth test
// only where what lies behind the outline is farther: never pulled forwards, or the edge of a surface
// would show through the marks painted a centimetre above it (the lane marks over the asphalt).
namespace rk::gl {

// The edge pass's own part, after kSurfaceVertexCommon.
inline constexpr const char* kEdgeVertexShader = R"(
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 9) in vec3 aOppositeA;
layout(location = 10) in vec3 aOppositeB;
layout(location = 11) in vec4 aUvA;
layout(location = 12) in vec4 aUvB;
layout(location = 13) in vec3 aCorner;
uniform vec2 uHalfViewport;  // half the viewport, pixels
uniform float uWidth;        // of the strip, pixels
out float vEdge;

void Collapse() {
  Surface(uCamPos, vec3(0.0, 1.0, 0.0), vec2(0.0));
  vEdge = 1.0;
  gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}

// The side of the screen line (sa, sb) on which the triangle through the edge and `opposite` lies, from
// a point of the triangle just off the edge's middle: near the edge the triangle is in front of the eye
// wherever the edge is, even when its far corner is behind.
float SideOf(vec4 mid, vec4 opposite, vec2 sa, vec2 across) {
  float k = 0.01;
  if (opposite.w < mid.w) k = min(k, 0.5 * mid.w / (mid.w - opposite.w));
  vec4 q = mix(mid, opposite, k);
  return dot(q.xy / q.w * uHalfViewport - sa, across);
}

void main() {
  mat4 model = Model();
  vec3 wa = (model * vec4(aA, 1.0)).xyz;
  vec3 wb = (model * vec4(aB, 1.0)).xyz;
  vec3 woa = (model * vec4(aOppositeA, 1.0)).xyz;
  vec3 wob = (model * vec4(aOppositeB, 1.0)).xyz;
  vec4 ca = uViewProj * vec4(wa, 1.0);
  vec4 cb = uViewProj * vec4(wb, 1.0);
  // An edge reaching behind the eye is cut where it passes in front (the road runs on behind the
  // camera): ta..tb is the part of a..b in front.
  const float kNear = 1e-2;
  if (ca.w < kNear && cb.w < kNear) {
    Collapse();
    return;
  }
  float ta = ca.w < kNear ? (kNear - ca.w) / (cb.w - ca.w) : 0.0;
  float tb = cb.w < kNear ? (kNear - ca.w) / (cb.w - ca.w) : 1.0;
  vec4 fa = mix(ca, cb, ta), fb = mix(ca, cb, tb);
  vec2 sa = fa.xy / fa.w * uHalfViewport;
  vec2 sb = fb.xy / fb.w * uHalfViewport;
  vec2 along = sb - sa;
  float len = length(along);
  if (len < 1e-3) {
    Collapse();
    return;
  }
  along /= len;
  vec2 across = vec2(-along.y, along.x);
  vec4 mid = 0.5 * (fa + fb);
  float sideA = SideOf(mid, uViewProj * vec4(woa, 1.0), sa, across);
  float sideB = SideOf(mid, uViewProj * vec4(wob, 1.0), sa, across);
  bool open = aCorner.z > 0.5;
  // Outward faces wind clockwise on screen (the engine's space is mirrored on the way there): the first
  // triangle faces the viewer when it lies on the negative side, the second on the positive. An outline
  // has both on one side.
  if (!open && sideA * sideB <= 0.0) {
    Collapse();
    return;
  }
  bool useA = open || sideA < 0.0;
  vec3 opposite = useA ? woa : wob;
  vec4 uvs = useA ? aUvA : aUvB;
  float outward = sideA > 0.0 ? -1.0 : 1.0;

  float end = aCorner.x;  // 0 at the near end of the part in front, 1 at the far one
  float t = mix(ta, tb, end);
  vec3 world = mix(wa, wb, t);
  vec3 n = normalize(useA ? cross(wb - wa, opposite - wa) : cross(wa - wb, opposite - wb));
  Surface(world, n, mix(uvs.xy, uvs.zw, t));
  vEdge = aCorner.y;
  vec4 clip = mix(fa, fb, end);
  vec2 offset = across * (outward * aCorner.y * uWidth) + along * ((end * 2.0 - 1.0) * uWidth);
  clip.xy += offset / uHalfViewport * clip.w;
  gl_Position = clip;
}
)";

}  // namespace rk::gl
