#pragma once
// GLSL ES 3.00 sources of the blended effects and of the composite (stretch + radial blur) pass.
// Internal to render/.
namespace rk::gl {

inline constexpr const char* kEffectVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFog = exp(-uFogDensity * length(aPosition - uCamPos));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kEffectFragmentShader = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  // A soft disc on billboards; line strips sit at the centre and stay solid.
  float d = length(vUv - vec2(0.5)) * 2.0;
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, d));
  if (alpha <= 0.003) discard;
  oColor = vec4(mix(uFogColor, vColor.rgb, clamp(vFog, 0.0, 1.0)), alpha);
}
)";

inline constexpr const char* kCompositeVertexShader = R"(
out vec2 vUv;
void main() {
  // A full-screen triangle from the vertex index alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Programs: a plain stretch, and (with RADIAL_BLUR defined to the number of taps) the blur. A software
// rasteriser runs both sides of a branch and every turn of a loop whose count is not known when the
// shader is compiled (a blur of 2 taps cost what one of 16 did), so the copy carries no blur and each
// blur its own fixed count of taps. The taps read whole texels: unfiltered reads cost a software
// rasteriser clearly less, and an average of taps along a smear is smooth without filtering.
inline constexpr const char* kCompositeFragmentShader = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uCenter;
uniform float uIntensity;
out vec4 oColor;
void main() {
#if !defined(RADIAL_BLUR)
  oColor = vec4(texture(uScene, vUv).rgb, 1.0);
#else
  // Radial blur: average the taps along the way towards the centre.
  vec2 size = vec2(textureSize(uScene, 0));
  vec2 toward = (uCenter - vUv) * uIntensity * size;
  vec2 at = vUv * size;
  ivec2 last = textureSize(uScene, 0) - 1;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < RADIAL_BLUR; ++i)
    sum += texelFetch(uScene, clamp(ivec2(at + toward * (float(i) / float(RADIAL_BLUR - 1))), ivec2(0), last), 0).rgb;
  oColor = vec4(sum / float(RADIAL_BLUR), 1.0);
#endif
}
)";

// The edge filter: where the centre and its four neighbours show an edge (a luma range above the
// threshold), the centre is blended part of the way towards the neighbour across the edge, more where it
// stands out from them (a stair step of a slanted edge) than along a straight one. Five texel reads, no
// branch: cheap on a graphics card; a software rasteriser pays for each read about what a whole scene pass
// costs, so there multisampling is the cheaper smoothing. Drawn over the window; where the scene
// texture is smaller (SCALED), the centre is a filtered read, which is the stretch. uScale: scene texels
// per window pixel; uMax: the scene texture's last texel.
inline constexpr const char* kFxaaFragmentShader = R"(
precision mediump float;
precision highp int;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uScale;
uniform ivec2 uMax;
out vec4 oColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
  ivec2 p = min(ivec2(gl_FragCoord.xy * uScale), uMax);
#if defined(SCALED)
  vec3 m = texture(uScene, vUv).rgb;
#else
  vec3 m = texelFetch(uScene, p, 0).rgb;
#endif
  vec3 n = texelFetch(uScene, min(p + ivec2(0, 1), uMax), 0).rgb;
  vec3 s = texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uScene, min(p + ivec2(1, 0), uMax), 0).rgb;
  vec3 w = texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  float lm = dot(m, kLuma), ln = dot(n, kLuma), ls = dot(s, kLuma), le = dot(e, kLuma), lw = dot(w, kLuma);
  float lo = min(lm, min(min(ln, ls), min(le, lw)));
  float hi = max(lm, max(max(ln, ls), max(le, lw)));
  float range = hi - lo;
  float edge = step(max(0.04, hi * 0.125), range);
  // How far the centre stands from its neighbours' mean, over the range: 1 at a lone stair step.
  float stand = clamp(abs((ln + ls + le + lw) * 0.25 - lm) / max(range, 1e-4), 0.0, 1.0);
  float amount = edge * (0.25 + 0.25 * smoothstep(0.0, 1.0, stand));
  // The edge runs along the axis with the smaller second difference; blend across it, towards the side
  // that differs more.
  bool across_y = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
  vec3 a = across_y ? n : e, b = across_y ? s : w;
  float la = across_y ? ln : le, lb = across_y ? ls : lw;
  vec3 side = abs(la - lm) >= abs(lb - lm) ? a : b;
  oColor = vec4(mix(m, side, amount), 1.0);
}
)";

}  // namespace rk::gl
