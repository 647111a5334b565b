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

}  // namespace rk::gl
