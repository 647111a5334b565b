#pragma once
// GLSL ES 3.00 sources of the scene pass (the version line and defines are added when compiling).
// Defines: PATTERN_STRIPES / PATTERN_CHECKER / PATTERN_SIGN, FOG_PER_PIXEL. Internal to render/.
namespace rk::gl {

inline constexpr const char* kSceneVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iPatternColor;
layout(location = 8) in vec4 iUvTransform;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec3 vWorld;
out vec2 vUv;
out vec2 vRawUv;
flat out vec4 vColor;
flat out vec4 vPatternColor;
flat out vec2 vUvScale;
out float vFog;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vRawUv = aUv;
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vUvScale = max(abs(iUvTransform.xy), vec2(1e-3));
  vColor = iColor;
  vPatternColor = iPatternColor;
  vFog = exp(-uFogDensity * length(world.xyz - uCamPos));
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSceneFragmentShader = R"(
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec2 vRawUv;
flat in vec4 vColor;
flat in vec4 vPatternColor;
flat in vec2 vUvScale;
in float vFog;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 oColor;

// 1 where the pattern paints its marks, 0 elsewhere.
float PatternMask() {
#if defined(PATTERN_STRIPES)
  // Edge lines, and dashed lines between lanes at whole repeats of u.
  float edge = step(vRawUv.x, 0.03) + step(0.97, vRawUv.x);
  float toLine = abs(fract(vUv.x + 0.5) - 0.5) / vUvScale.x;
  float dash = step(fract(vUv.y), 0.5) * step(toLine, 0.012);
  return clamp(edge + dash, 0.0, 1.0);
#elif defined(PATTERN_CHECKER)
  vec2 cell = floor(vUv * 4.0);
  return mod(cell.x + cell.y, 2.0);
#elif defined(PATTERN_SIGN)
  vec2 p = vRawUv;
  float border = 1.0 - step(0.06, p.x) * step(p.x, 0.94) * step(0.08, p.y) * step(p.y, 0.92);
  float bars = 0.0;
  bars += step(0.24, p.y) * step(p.y, 0.34) * step(0.16, p.x) * step(p.x, 0.84);
  bars += step(0.45, p.y) * step(p.y, 0.55) * step(0.16, p.x) * step(p.x, 0.70);
  bars += step(0.66, p.y) * step(p.y, 0.76) * step(0.16, p.x) * step(p.x, 0.78);
  return clamp(border + bars, 0.0, 1.0);
#else
  return 0.0;
#endif
}

void main() {
  // Flat shading: the face normal from the screen-space derivatives, turned towards the viewer.
  vec3 toCam = uCamPos - vWorld;
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, toCam) < 0.0) n = -n;
  vec3 albedo = mix(vColor.rgb, vPatternColor.rgb, PatternMask() * vPatternColor.a);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 lit = albedo * (uAmbient + uLightColor * diffuse);
#if defined(FOG_PER_PIXEL)
  float visibility = exp(-uFogDensity * length(toCam));
#else
  float visibility = vFog;
#endif
  oColor = vec4(mix(uFogColor, lit, clamp(visibility, 0.0, 1.0)), 1.0);
}
)";

}  // namespace rk::gl
