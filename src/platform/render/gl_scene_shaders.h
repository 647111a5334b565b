#pragma once
// GLSL ES 3.00 sources of the scene pass (the version line and defines are added when compiling).
// Defines: PATTERN_STRIPES / PATTERN_CHECKER / PATTERN_SIGN, FOG_PER_PIXEL, EDGE_PASS (the fragment
// shader fades the edge pass's outline strips). Internal to render/.
//
// Flat shading is worked out per vertex: each triangle's vertices carry its face normal, so the light a
// face receives (ambient + sun) is one value for the whole face, passed flat. A software rasteriser pays
// for every per-pixel instruction and every interpolated value, so the fragment shader only picks the
// pattern's colour, multiplies in the face's light and applies the fog; the pattern coordinates are only
// interpolated for the programs that paint a pattern, the eye position only for per-pixel fog.
namespace rk::gl {

// The part of a vertex shader the scene pass and the edge pass share: the per-instance inputs, the light
// and fog uniforms, what the fragment shader reads, and Surface(), which writes it for a point of a face.
inline constexpr const char* kSurfaceVertexCommon = R"(
#if defined(PATTERN_STRIPES) || defined(PATTERN_CHECKER) || defined(PATTERN_SIGN)
#define PATTERNED 1
#endif
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iPatternColor;
layout(location = 8) in vec4 iUvTransform;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uFogDensity;
flat out vec3 vShade;
#if defined(PATTERNED)
out vec2 vUv;
out vec2 vRawUv;
flat out vec3 vPatternColor;
flat out vec2 vUvScale;
flat out vec3 vBaseColor;
#endif
#if defined(FOG_PER_PIXEL)
out vec3 vToCam;
#else
out float vFog;
#endif

mat4 Model() { return mat4(iModel0, iModel1, iModel2, iModel3); }

// The point `world` of a face with normal `n` (turned towards the viewer: open shapes are seen from both
// sides) and pattern coordinates `uv`.
void Surface(vec3 world, vec3 n, vec2 uv) {
  vec3 toCam = uCamPos - world;
  if (dot(n, toCam) < 0.0) n = -n;
  vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
  // The base colour rides in the light for unpatterned faces; patterned ones mix it in per pixel.
#if defined(PATTERNED)
  vShade = light;
  vBaseColor = iColor.rgb;
  vRawUv = uv;
  vUv = uv * iUvTransform.xy + iUvTransform.zw;
  vUvScale = max(abs(iUvTransform.xy), vec2(1e-3));
  vPatternColor = mix(iColor.rgb, iPatternColor.rgb, iPatternColor.a);
#else
  vShade = iColor.rgb * light;
#endif
#if defined(FOG_PER_PIXEL)
  vToCam = toCam;
#else
  vFog = clamp(exp(-uFogDensity * length(toCam)), 0.0, 1.0);
#endif
}
)";

// The scene pass's own part, after kSurfaceVertexCommon.
inline constexpr const char* kSceneVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 9) in vec3 aNormal;
void main() {
  mat4 model = Model();
  vec4 world = model * vec4(aPosition, 1.0);
  // The face normal in the world: the cofactors of the model's 3x3 keep it square to a face under any
  // scale.
  mat3 m = mat3(model);
  vec3 n = normalize(cross(m[1], m[2]) * aNormal.x + cross(m[2], m[0]) * aNormal.y +
                     cross(m[0], m[1]) * aNormal.z);
  Surface(world.xyz, n, aUv);
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSceneFragmentShader = R"(
#if defined(PATTERN_STRIPES) || defined(PATTERN_CHECKER) || defined(PATTERN_SIGN)
#define PATTERNED 1
#endif
precision highp float;
flat in vec3 vShade;
#if defined(EDGE_PASS)
in float vEdge;
#endif
#if defined(PATTERNED)
in vec2 vUv;
in vec2 vRawUv;
flat in vec3 vPatternColor;
flat in vec2 vUvScale;
flat in vec3 vBaseColor;
#endif
#if defined(FOG_PER_PIXEL)
in vec3 vToCam;
#else
in float vFog;
#endif
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 oColor;

#if defined(PATTERNED)
// 1 where the pattern paints its marks, 0 elsewhere.
float PatternMask() {
#if defined(PATTERN_STRIPES)
  // Edge lines, and dashed lines between lanes at whole repeats of u. Each border is faded over the
  // pixel it crosses (its width in the pattern's coordinates from the screen derivatives), so the marks
  // keep smooth borders and thin out instead of flickering into the distance.
  float fu = max(fwidth(vRawUv.x), 1e-5);
  float edge = clamp((0.03 - vRawUv.x) / fu + 0.5, 0.0, 1.0) + clamp((vRawUv.x - 0.97) / fu + 0.5, 0.0, 1.0);
  float toLine = abs(fract(vUv.x + 0.5) - 0.5) / vUvScale.x;
  float line = clamp((0.012 - toLine) / fu + 0.5, 0.0, 1.0);
  // Inside a dash (the first half of each repeat of v) positive, outside negative: the distance to the
  // nearer end.
  float fv = max(fwidth(vUv.y), 1e-5);
  float y = fract(vUv.y);
  float intoDash = y < 0.5 ? min(y, 0.5 - y) : -min(y - 0.5, 1.0 - y);
  float dash = clamp(intoDash / fv + 0.5, 0.0, 1.0) * line;
  return clamp(edge + dash, 0.0, 1.0);
#elif defined(PATTERN_CHECKER)
  // The share of the pixel's footprint (from the screen derivatives) on odd squares (the column plus
  // the row odd): the squares keep soft borders and fade to their mean colour far off, where a pixel
  // spans several of them, instead of shimmering.
  vec2 p = vUv * 4.0;
  vec2 w = fwidth(p) + 0.001;
  vec2 i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
  return 0.5 - 0.5 * i.x * i.y;
#else
  vec2 p = vRawUv;
  float border = 1.0 - step(0.06, p.x) * step(p.x, 0.94) * step(0.08, p.y) * step(p.y, 0.92);
  float bars = 0.0;
  bars += step(0.24, p.y) * step(p.y, 0.34) * step(0.16, p.x) * step(p.x, 0.84);
  bars += step(0.45, p.y) * step(p.y, 0.55) * step(0.16, p.x) * step(p.x, 0.70);
  bars += step(0.66, p.y) * step(p.y, 0.76) * step(0.16, p.x) * step(p.x, 0.78);
  return clamp(border + bars, 0.0, 1.0);
#endif
}
#endif

void main() {
#if defined(PATTERNED)
  vec3 lit = mix(vBaseColor, vPatternColor, PatternMask()) * vShade;
#else
  vec3 lit = vShade;
#endif
#if defined(FOG_PER_PIXEL)
  float visibility = clamp(exp(-uFogDensity * length(vToCam)), 0.0, 1.0);
#else
  float visibility = vFog;
#endif
#if defined(EDGE_PASS)
  // An outline strip fades from the edge to a pixel out.
  oColor = vec4(mix(uFogColor, lit, visibility), clamp(1.0 - vEdge, 0.0, 1.0));
#else
  oColor = vec4(mix(uFogColor, lit, visibility), 1.0);
#endif
}
)";

}  // namespace rk::gl
