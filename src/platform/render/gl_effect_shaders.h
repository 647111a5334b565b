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

// Two programs: a plain stretch, and (with RADIAL_BLUR) the blur. A software rasteriser runs both sides of
// a branch, so the copy must not carry the blur's loop.
inline constexpr const char* kCompositeFragmentShader = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uCenter;
uniform float uIntensity;
uniform int uSamples;
out vec4 oColor;
void main() {
#if !defined(RADIAL_BLUR)
  oColor = vec4(texture(uScene, vUv).rgb, 1.0);
#else
  // Radial blur: average the taps along the way towards the centre.
  vec2 toward = (uCenter - vUv) * uIntensity;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 16; ++i) {
    if (i >= uSamples) break;
    sum += texture(uScene, vUv + toward * (float(i) / float(uSamples - 1))).rgb;
  }
  oColor = vec4(sum / float(uSamples), 1.0);
#endif
}
)";

// The edge filter: where the luma of the four diagonal neighbours shows an edge, blend along it (the
// direction across the luma gradient), keeping the wider blend only while it stays within the
// neighbourhood's range. Nine taps, no branch (a software rasteriser would run both sides anyway).
// Drawn over the window, so it also stretches the scene; uTexel is one texel of the scene texture.
inline constexpr const char* kFxaaFragmentShader = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 oColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
const float kReduceMin = 1.0 / 128.0;
const float kReduceMul = 1.0 / 8.0;
const float kSpanMax = 8.0;
void main() {
  vec3 m = texture(uScene, vUv).rgb;
  float lumaNW = dot(texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb, kLuma);
  float lumaNE = dot(texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb, kLuma);
  float lumaSW = dot(texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb, kLuma);
  float lumaSE = dot(texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb, kLuma);
  float lumaM = dot(m, kLuma);
  float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
  float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
  vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
  float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 * kReduceMul), kReduceMin);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax)) * uTexel;
  vec3 near = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                     texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 wide = near * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                                   texture(uScene, vUv + dir * 0.5).rgb);
  float lumaWide = dot(wide, kLuma);
  bool outside = lumaWide < lumaMin || lumaWide > lumaMax;
  oColor = vec4(outside ? near : wide, 1.0);
}
)";

}  // namespace rk::gl
