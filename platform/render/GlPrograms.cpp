// Shader sources (GLSL 3.30 core) and their compilation.
#include "platform/render/GlPrograms.h"

namespace peek::gl {

namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
  // Inverse-transpose of a rotation-and-scale matrix without inverting: divide by the squared scales.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-8)));
  gl_Position = uViewProj * aModel * vec4(aPos, 1.0);
})";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // A little sky from above keeps faces turned away from the light readable.
  float sky = 0.5 + 0.5 * n.y;
  vec3 light = vec3(uAmbient * (0.6 + 0.4 * sky)) + (1.0 - uAmbient) * diffuse * uLightColor;
  oColor = vec4(uColor.rgb * light, uColor.a);
})";

const char* kBandsVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* kBandsFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

const char* kFullscreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kBrightFs = R"(#version 330 core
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

const char* kBlurFs = R"(#version 330 core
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

const char* kCompositeFs = R"(#version 330 core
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

const char* kOverlayVs = R"(#version 330 core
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

const char* kOverlayFs = R"(#version 330 core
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

GLuint Compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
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

bool BuildPrograms(Programs& p, std::string* error) {
  return (p.mesh = Link(kMeshVs, kMeshFs, error)) && (p.bands = Link(kBandsVs, kBandsFs, error)) &&
         (p.bright = Link(kFullscreenVs, kBrightFs, error)) && (p.blur = Link(kFullscreenVs, kBlurFs, error)) &&
         (p.composite = Link(kFullscreenVs, kCompositeFs, error)) &&
         (p.overlay = Link(kOverlayVs, kOverlayFs, error));
}

void DeletePrograms(Programs& p) {
  for (GLuint* id : {&p.mesh, &p.bands, &p.bright, &p.blur, &p.composite, &p.overlay}) {
    if (*id) glDeleteProgram(*id);
    *id = 0;
  }
}

}  // namespace peek::gl
