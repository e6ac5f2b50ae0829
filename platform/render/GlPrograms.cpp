// Shader sources and their compilation. The sources are written in what GLSL 3.30 core and GLSL ES 3.00 share;
// the version line (and ES's default precisions) come from GlApi.h.
#include "platform/render/GlPrograms.h"

namespace peek::gl {

namespace {

// Instanced meshes: a model matrix per instance at attributes 2..5, the vertex colour at 6 (white for the
// primitive shapes, which have none).
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  // Inverse-transpose of a rotation-and-scale matrix without inverting: divide by the squared scales.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-8)));
  vec4 world = aModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
  gl_Position = uViewProj * world;
})";

// Skinned meshes: each vertex follows up to four joints of the palette (joint world pose × inverse bind).
const char* kSkinnedVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 6) in vec4 aColor;
layout(location = 7) in uvec4 aJoints;
layout(location = 8) in vec4 aWeights;
uniform mat4 uViewProj;
uniform mat4 uJoints[48];
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  mat4 skin = aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +
              aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];
  vec4 world = skin * vec4(aPos, 1.0);
  vNormal = mat3(skin) * aNormal;
  vWorld = world.xyz;
  vColor = aColor;
  gl_Position = uViewProj * world;
})";

// Lighting shared by both: a hemisphere of sky and ground light, the sun with its shadow map, a texture
// laid over the surface in world space (three planar projections blended by the normal), distance fog.
const char* kLitFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform sampler2D uAlbedo;
uniform bool uTextured;
uniform bool uUnlit;
uniform float uTiling;
uniform sampler2DShadow uShadow;
uniform int uShadowQuality;  // 0 off, 1 one filtered tap, 2 nine filtered taps
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end in metres
out vec4 oColor;

float Sunlit(vec3 n, float facing) {
  if (uShadowQuality == 0) return 1.0;
  // Pushing the point out along its normal (more on grazing faces) keeps surfaces from shadowing themselves.
  vec3 p = vWorld + n * (0.03 + 0.08 * (1.0 - facing));
  vec4 c = uLightViewProj * vec4(p, 1.0);
  vec3 s = c.xyz / c.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  s.z -= 0.0008;
  if (uShadowQuality == 1) return texture(uShadow, s);
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(uShadow, vec3(s.xy + vec2(x, y) * uShadowTexel, s.z));
  return sum / 9.0;
}

vec3 Albedo(vec3 n) {
  vec3 base = uColor.rgb * vColor.rgb;
  if (!uTextured) return base;
  vec3 w = pow(abs(n), vec3(4.0));
  w /= w.x + w.y + w.z;
  vec3 p = vWorld / uTiling;
  vec3 t = texture(uAlbedo, p.zy).rgb * w.x + texture(uAlbedo, p.xz).rgb * w.y + texture(uAlbedo, p.xy).rgb * w.z;
  return base * t;
}

void main() {
  if (uUnlit) {
    oColor = uColor * vColor;
    return;
  }
  vec3 n = normalize(vNormal);
  float facing = max(dot(n, -uLightDir), 0.0);
  float diffuse = facing * Sunlit(n, facing);
  vec3 ambient = uAmbient * mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
  vec3 c = Albedo(n) * (ambient + (1.0 - uAmbient) * diffuse * uLightColor);
  if (uFog.y > uFog.x) {
    float f = clamp((length(vWorld - uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    c = mix(c, uFogColor, f * (2.0 - f));
  }
  oColor = vec4(c, uColor.a * vColor.a);
})";

// Only position and model matrix are read, at the same attribute locations as in kMeshVs, so
// geometry laid out for the lit pass fits this one too. The uViewProj given here has to equal the
// uLightViewProj of kLitFs, or the depths stored and the depths looked up belong to different
// projections.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); })";

// The joint blend repeats that of kSkinnedVs and has to change with it, otherwise the shadow takes
// another pose than the body. All four palette entries are read whatever their weight, so an
// unused influence needs weight 0 and still an index below 48.
const char* kDepthSkinnedVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 7) in uvec4 aJoints;
layout(location = 8) in vec4 aWeights;
uniform mat4 uViewProj;
uniform mat4 uJoints[48];
void main() {
  mat4 skin = aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +
              aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w];
  gl_Position = uViewProj * skin * vec4(aPos, 1.0);
})";

// No colour is written: the depth that rasterisation produces is the whole result. The stage still
// exists because Link compiles and attaches a fragment shader for every program.
const char* kDepthFs = R"(
void main() {})";

// The sky's full-screen triangle lies on the far plane, so the depth test leaves it only the pixels nothing
// nearer has covered.
const char* kSkyVs = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
})";

// The sky: the view ray of each pixel picks a colour between the horizon and the zenith (or the ground).
const char* kSkyFs = R"(
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
  vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uEye);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uGround, min(1.0, -d.y * 6.0));
  oColor = vec4(c, 1.0);
})";

// Positions are already in world space, so no model matrix is applied. The colour sits at
// attribute 1 here, not at 6 as in the mesh shaders, so the two vertex layouts cannot be swapped.
const char* kBandsVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

// The interpolated vertex colour goes out untouched by light, shadow or fog, and its alpha is left
// to the blend state.
const char* kBandsFs = R"(
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

// Needs no vertex buffer, just a draw of three vertices. Ids 0, 1, 2 give p = (0,0), (2,0), (0,2),
// which become the clip positions (-1,-1), (3,-1), (-1,3). That one triangle covers the screen,
// and vUv runs from 0 to 1 over its visible part.
const char* kFullscreenVs = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// Scales the whole colour by the share of its strongest channel that exceeds the threshold, so the
// hue stays and the glow grows from zero instead of popping in. With threshold 1.0, (1.5, 0.75, 0)
// has b = 1.5 and k = 0.5 / 1.5, giving (0.5, 0.25, 0). The 1e-4 floor keeps black pixels from
// dividing by zero.
const char* kBrightFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uThreshold;
out vec4 oColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  float b = max(c.r, max(c.g, c.b));
  float k = max(b - uThreshold, 0.0) / max(b, 1e-4);
  oColor = vec4(c * k, 1.0);
})";

// One direction of a separable blur: a pass along x and another along y take 18 samples where a
// full 9×9 kernel takes 81. uStep is an offset in texture coordinates, for example (1/640, 0) for
// a one-texel step across a 640-wide source. The centre weight plus twice the other four comes to
// about 1, so blurring keeps the overall brightness.
const char* kBlurFs = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 oColor;
void main() {
  float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uSource, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSource, vUv + uStep * float(i)).rgb * w[i];
    c += texture(uSource, vUv - uStep * float(i)).rgb * w[i];
  }
  oColor = vec4(c, 1.0);
})";

// The steps run in the order bloom, brightness, contrast, saturation, and with all three settings
// at 0 they change nothing. A channel of 0.6 with brightness 50 becomes 0.9, and contrast 50 then
// makes it 0.4 * 1.5 + 0.5 = 1.1. Clamping comes last so that such values still count in the later
// steps. Saturation -100 leaves only the luma; above 0 the mix extrapolates away from grey.
const char* kCompositeFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uSaturation;  // -100..100
uniform float uBrightness;  // -100..100
uniform float uContrast;    // -100..100
out vec4 oColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
  c *= 1.0 + uBrightness / 100.0;
  c = (c - 0.5) * (1.0 + uContrast / 100.0) + 0.5;
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(luma), c, 1.0 + uSaturation / 100.0);
  oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
})";

// Maps pixels to clip space: on a 1280×720 uScreen, (0, 0) goes to (-1, -1) and (640, 360) to the
// centre. Both spaces have their origin at the bottom left, so y is not flipped. uScreen must be
// in the same pixels as the vertices.
const char* kOverlayVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// With uCoverage the texel turns into white with the coverage as alpha, so the vertex colour alone
// sets the tint: coverage 0.5 under (1, 0, 0, 0.8) gives (1, 0, 0, 0.4). Without it a picture
// keeps its own colours, multiplied by the vertex colour.
const char* kOverlayFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;  // the font atlas holds coverage in its red channel
out vec4 oColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage) t = vec4(1.0, 1.0, 1.0, t.r);
  oColor = t * vColor;
})";

// Returns 0 on failure, a name GL never gives to a shader, so callers can test the result
// directly. On success the caller owns the shader.
GLuint Compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  // GL joins the two strings into one source. The header goes first because a version line may
  // have nothing but blanks and comments before it; the null lengths below mean both strings end
  // at their terminator.
  const char* parts[2] = {kShaderHeader, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compilation failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Both shaders belong to this function and are released on every path; only the linked program is
// handed to the caller, or 0 on failure.
GLuint Link(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it when the program goes, so no detaching
  // is needed, and the failure path below needs only glDeleteProgram.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

// Needs a current GL context. The chain stops at the first failure, so *error describes that one
// and the fields after it are not touched. Programs already built stay in p for DeletePrograms to
// free. Ids are overwritten without being deleted, so a rebuild has to call DeletePrograms first.
bool BuildPrograms(Programs& p, std::string* error) {
  return (p.mesh = Link(kMeshVs, kLitFs, error)) && (p.skinned = Link(kSkinnedVs, kLitFs, error)) &&
         (p.depth = Link(kDepthVs, kDepthFs, error)) && (p.depthSkinned = Link(kDepthSkinnedVs, kDepthFs, error)) &&
         (p.sky = Link(kSkyVs, kSkyFs, error)) && (p.bands = Link(kBandsVs, kBandsFs, error)) &&
         (p.bright = Link(kFullscreenVs, kBrightFs, error)) && (p.blur = Link(kFullscreenVs, kBlurFs, error)) &&
         (p.composite = Link(kFullscreenVs, kCompositeFs, error)) &&
         (p.overlay = Link(kOverlayVs, kOverlayFs, error));
}

// Works on a partly built set, since unbuilt fields are 0, and a second call does nothing because
// each id is cleared. A program added to the struct has to be added to this list too.
void DeletePrograms(Programs& p) {
  for (GLuint* id : {&p.mesh, &p.skinned, &p.depth, &p.depthSkinned, &p.sky, &p.bands, &p.bright, &p.blur,
                     &p.composite, &p.overlay}) {
    if (*id) glDeleteProgram(*id);
    *id = 0;
  }
}

}  // namespace peek::gl
