/*
 * Draws the pipeline's frames with OpenGL. BeginFrame picks the target, either the window's back
 * buffer or an off-screen framebuffer; BeginCamera sets the viewport and clears, Draw renders one
 * mesh, DrawScreenTriangles lays 2D triangles on top, and EndFrame drops stale GPU copies.
 * RenderShadows fills the sun's depth map and leaves it bound, so it has to run before the
 * BeginCamera whose draws sample it. Meshes and textures are uploaded on first use and again when
 * their version changes. All of this state lives in Impl and needs a current OpenGL context.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/shadow_box.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// The scene shaders are compiled per variant (lit, shadowed, fogged) with #defines: a software
// rasteriser runs both sides of a branch on a uniform, so unused features must not be in the code.
// Whatever is the same across a face (its light, the shadow map's coordinates and bias) is worked
// out per vertex: every pixel's work is paid many times over by a software rasteriser.
const char* const SceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uBaseColor;
uniform float uShadowStrength;
uniform vec2 uShadowBias;  // depth offsets along the light at grazing and at facing angles
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 vColor;        // lit by the ambient light and the whole sun
out vec3 vShadowed;     // what a full shadow takes from that
out vec3 vShadowCoord;  // in the shadow map, less the bias
out vec2 vUv;
out vec3 vFromCamera;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 color = uBaseColor * aColor;
#ifdef LIT
  vec3 n = normalize(uNormalMatrix * aNormal);
  float facing = dot(n, -uLightDir);
  vec3 sun = uLightColor * max(facing, 0.0);
#ifdef SHADOWS
  vShadowed = color.rgb * sun * uShadowStrength;
  // The shadow map's view is orthographic: no divide, and its coordinates interpolate exactly.
  // Beyond its far side a point compares as the farthest depth, which only a caster shades.
  vec3 p = (uLightViewProj * world).xyz * 0.5 + 0.5;
  float bias = max(uShadowBias.x * (1.0 - facing), uShadowBias.y);
  vShadowCoord = vec3(p.xy, min(p.z, 1.0) - bias);
#endif
  color.rgb *= uAmbient + sun;
#endif
  vColor = color;
  vUv = aUv;
  vFromCamera = world.xyz - uCameraPos;
  gl_Position = uViewProj * world;
#ifdef AT_FAR_PLANE
  gl_Position.z = gl_Position.w;
#endif
}
)";

// The shadowed part is subtracted from the fully lit colour, so a comparison result of 1 leaves
// the pixel as it was. uFogParams holds start distance, end distance and density. In linear fog
// with start 10 and end 50, a point 20 away keeps (50 - 20) / 40 = 0.75 of its colour; the max
// avoids a division by zero when start and end coincide.
const char* const SceneFragment = R"(
in vec4 vColor;
in vec3 vShadowed;
in vec3 vShadowCoord;
in vec2 vUv;
in vec3 vFromCamera;
uniform sampler2D uBaseMap;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
#ifdef TEXTURED
  vec4 texel = texture(uBaseMap, vUv);
  color *= texel;
#endif
#ifdef SHADOWS
  // One hardware comparison with linear filtering blends the 2x2 nearest texels; outside the map
  // its border compares as lit.
  vec3 shadowed = vShadowed * (1.0 - texture(uShadowMap, vShadowCoord));
#ifdef TEXTURED
  shadowed *= texel.rgb;
#endif
  color.rgb -= shadowed;
#endif
#if FOG == 1
  float f = clamp((uFogParams.y - length(vFromCamera)) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
  color.rgb = mix(uFogColor, color.rgb, f);
#elif FOG == 2
  color.rgb = mix(uFogColor, color.rgb, exp(-uFogParams.z * length(vFromCamera)));
#endif
  fragColor = color;
}
)";

// Used with the light's matrix to fill the shadow map and with the camera's matrix for the
// depth-only passes in Draw.
const char* const DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and no colour is wanted.
const char* const DepthFragment = R"(#version 330 core
void main() {}
)";

// Positions are in frame pixels with the origin at the bottom left: on a frame 800 wide, x = 0
// maps to -1, 400 to 0 and 800 to 1.
const char* const ScreenVertexSrc = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const ScreenFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Throws with the driver's log on failure, so a caller never gets a shader that did not compile.
// During construction GameHost::Create turns the exception into its error text.
GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("Shader compile failed: ") + log);
  }
  return s;
}

GLuint Link(const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; it goes away together with the program, so the
  // caller has just the program to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("Shader link failed: ") + log);
  }
  return p;
}

// A mesh without bounds may lie anywhere.
bool InShadowBox(const ShadowBox& box, const DrawCall& call) {
  const Bounds& local = call.mesh->bounds();
  // The bounds are moved to world space for the test. RenderShadows uses the answer to skip
  // casters, and Draw uses it to choose a cheaper shader without shadows for receivers out of
  // reach.
  return local.extents == Vector3(0) || box.Reaches(local.Transformed(call.localToWorld));
}

GLenum BlendFactor(BlendMode m) {
  switch (m) {
    case BlendMode::Zero: return GL_ZERO;
    case BlendMode::One: return GL_ONE;
    case BlendMode::DstColor: return GL_DST_COLOR;
    case BlendMode::SrcColor: return GL_SRC_COLOR;
    case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstAlpha: return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendMode::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only by a value outside the cases above; the switch has no default.
  return GL_ONE;
}

}  // namespace

Color PixelBuffer::GetPixel(int x, int y) const {
  // Coordinates outside the picture give a clear colour instead of reading past the buffer.
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // Four bytes per pixel, rows from the top: in a picture 4 wide, pixel (1, 2) starts at byte (2 *
  // 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

bool PixelBuffer::WritePng(const std::string& path) const {
  // The last argument is the row stride in bytes; rows lie back to back without padding.
  return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

// The GPU copy of one mesh. The version is that of the mesh when it was uploaded, and lastUsed is
// the frame number Collect measures its age from.
struct GlRenderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  uint64_t version = 0;
  int64_t lastUsed = 0;
};
struct GlRenderer::GpuTexture {
  GLuint texture = 0;
  uint64_t version = 0;
  int64_t lastUsed = 0;
};

// Uniform locations of the scene program, looked up once.
struct SceneProgram {
  GLuint program = 0;
  // A uniform that a variant compiles out has location -1, which glUniform calls ignore. Draw can
  // therefore set the whole list for every variant without checks.
  GLint model, normalMatrix, viewProj, lightViewProj, baseColor, baseMap, shadowMap, shadowStrength, shadowBias, lightDir,
      lightColor, ambient, fogColor, fogParams, cameraPos;
};

struct GlRenderer::Impl {
  GLuint depthProgram = 0, screenProgram = 0;
  // Indexed by lit (1) + shadows (2) + fog mode (4, 8) + textured (16) + at the far plane (32).
  std::unordered_map<int, SceneProgram> scenePrograms;
  GLint depthModel = -1, depthViewProj = -1, screenSize = -1, screenTexture = -1;
  GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
  // The current frame's size. It differs from fboWidth and fboHeight while frames go straight to
  // the window, since the off-screen buffers then keep their old size.
  int width = 0, height = 0;
  int windowWidth = 0, windowHeight = 0;
  // A frame of the window's size is drawn straight into its back buffer: copying a whole frame
  // there costs a software rasteriser about a tenth of the frame's work.
  bool drawsToWindow = false;
  int fboWidth = 0, fboHeight = 0;
  GLuint shadowFbo = 0, shadowMap = 0;
  int shadowMapSize = 0;
  GLuint screenVao = 0, screenVbo = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  // Counts BeginFrame calls; the caches stamp their entries with it.
  int64_t frame = 0;
  // Set by BeginCamera and read by each Draw until the next camera begins.
  Matrix4x4 viewProj{1.0f};
  ShadowBox shadowBox;
  // Decided by RenderShadows and kept until its next call; Draw samples the shadow map only while
  // this is set.
  bool shadowsOn = false;
  Vector2 shadowBias{0.0f};  // in the shadow map's depth units
  bool frameCleared = false;  // the frame's clear waits for its first use
  // Kept between uploads so that packing vertices does not allocate each time.
  std::vector<float> scratch;
  std::vector<float> screenScratch;

  // Binds the frame's framebuffer, cleared on the frame's first use.
  void BindFrame();

  // (Re)allocates the sun's shadow map when its resolution setting changed.
  void SizeShadowMap(int size) {
    // The stored size starts at 0 and RenderShadows passes at least 1, so the first call always
    // allocates.
    if (size == shadowMapSize) return;
    shadowMapSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond its edges the map reads as the farthest depth: nothing there casts a shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    // Comparison mode is what sampler2DShadow needs: a lookup gives 1 where the point's depth is
    // no greater than the stored one, meaning lit, and 0 where a caster lies nearer the light.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The framebuffer has only a depth attachment, so drawing and reading colour are switched off
    // to keep it complete. This setting belongs to the framebuffer and need not be repeated per
    // frame.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }

  void Resize(int w, int h) {
    width = w;
    height = h;
    // Uses the size last given to SetWindowSize. With a 1280x720 window, a 1280x720 frame goes to
    // the back buffer, while a 640x360 one gets the off-screen framebuffer.
    drawsToWindow = w == windowWidth && h == windowHeight;
    // Off-screen buffers survive a spell of drawing to the window, so coming back to their size
    // costs no new allocation.
    if (drawsToWindow || (w == fboWidth && h == fboHeight && fbo)) return;
    fboWidth = w;
    fboHeight = h;
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &colorBuffer);
      glGenRenderbuffers(1, &depthBuffer);
    }
    // Both attachments are renderbuffers because the frame is only read back or blitted, not
    // sampled as a texture.
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  }

  // Returns the program for a variant, building it on first request. For example 23 = 1 + 2 + 4 +
  // 16 is lit, shadowed, linearly fogged and textured; its fog bits give (23 >> 2) & 3 = 1. A
  // variant first needed in mid-frame is compiled right there, and a failure throws out of Draw.
  const SceneProgram& Scene(int variant) {
    auto it = scenePrograms.find(variant);
    if (it != scenePrograms.end()) return it->second;
    // The version directive has to come before everything but comments and blanks, so it heads the
    // defines and the scene sources carry none of their own.
    std::string defines = "#version 330 core\n";
    if (variant & 1) defines += "#define LIT\n";
    if (variant & 2) defines += "#define SHADOWS\n";
    if (variant & 16) defines += "#define TEXTURED\n";
    if (variant & 32) defines += "#define AT_FAR_PLANE\n";
    defines += "#define FOG " + std::to_string((variant >> 2) & 3) + "\n";
    std::string vs = defines + SceneVertex, fs = defines + SceneFragment;
    SceneProgram p;
    p.program = Link(vs.c_str(), fs.c_str());
    auto loc = [&](const char* n) { return glGetUniformLocation(p.program, n); };
    p.model = loc("uModel");
    p.normalMatrix = loc("uNormalMatrix");
    p.viewProj = loc("uViewProj");
    p.lightViewProj = loc("uLightViewProj");
    p.baseColor = loc("uBaseColor");
    p.baseMap = loc("uBaseMap");
    p.shadowMap = loc("uShadowMap");
    p.shadowStrength = loc("uShadowStrength");
    p.shadowBias = loc("uShadowBias");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.fogColor = loc("uFogColor");
    p.fogParams = loc("uFogParams");
    p.cameraPos = loc("uCameraPos");
    // References into an unordered_map survive later insertions, so the caller may hold on to the
    // result.
    return scenePrograms.emplace(variant, p).first->second;
  }

  GpuMesh& Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.id()];
    g.lastUsed = frame;
    // The vao test matters for a new entry: its version is 0, which could equal the mesh's version
    // before anything has been uploaded.
    if (g.version == mesh.version() && g.vao) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ebo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      // The vertex array records this element buffer binding, but not the GL_ARRAY_BUFFER one.
      // That is why a later upload binds the vertex array and vbo again, but not the ebo.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
      // Position 3, normal 3, uv 2 and colour 4 make 12 floats, starting at floats 0, 3, 6 and 8.
      // The packing loop below and the scene shader's locations have to match this layout.
      const GLsizei stride = 12 * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    }
    size_t n = mesh.vertices.size();
    scratch.resize(n * 12);
    for (size_t i = 0; i < n; ++i) {
      float* v = &scratch[i * 12];
      const Vector3& p = mesh.vertices[i];
      // Attribute lists may be shorter than the vertex list or empty. Missing entries become an
      // upward normal, a zero uv and white, which leaves the material's colour unchanged.
      Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vectors::up;
      Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
      Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
      float values[12] = {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
      std::copy(values, values + 12, v);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                 GL_DYNAMIC_DRAW);
    // Goes to the mesh's own ebo, brought back by binding its vertex array above.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_DYNAMIC_DRAW);
    g.version = mesh.version();
    return g;
  }

  // Returns the texture's GL name, uploading first if needed. A cached texture is not bound here,
  // so callers bind the result themselves. An upload binds to whichever unit is active, so the
  // caller has to select its unit beforehand.
  GLuint Texture(const Texture2D* tex) {
    if (!tex) tex = Texture2D::WhiteTexture().get();
    GpuTexture& g = textures[tex->id()];
    g.lastUsed = frame;
    if (g.texture && g.version == tex->version()) return g.texture;
    if (!g.texture) glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->rawData().data());
    bool point = tex->filterMode == FilterMode::Point;
    glGenerateMipmap(GL_TEXTURE_2D);
    // Point filtering ignores the mipmaps and shows hard texels at any distance; otherwise
    // minification blends between mipmap levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = tex->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = tex->version();
    return g.texture;
  }

  void DrawElements(const Mesh& mesh, int submesh) {
    GpuMesh& g = Upload(mesh);
    // An index out of range is pulled to the nearest submesh: with 2 submeshes, asking for 5 draws
    // submesh 1.
    SubMeshDescriptor sm = mesh.GetSubMesh(std::clamp(submesh, 0, mesh.subMeshCount() - 1));
    // Needed even after Upload, which returns early without binding anything when the mesh is
    // current.
    glBindVertexArray(g.vao);
    // The start is given as a byte offset into the ebo: index 36 becomes 36 * 4 = 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * sizeof(uint32_t)));
  }

  // Drops GPU copies of meshes and textures nobody drew for a while.
  void Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      // A mesh last drawn in frame 100 is dropped at the end of frame 221. If it is drawn again
      // later, Upload finds no entry and rebuilds the copy.
      if (frame - it->second.lastUsed > 120) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      // Textures are kept five times as long as meshes before they have to be uploaded again.
      if (frame - it->second.lastUsed > 600) {
        glDeleteTextures(1, &it->second.texture);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  auto& d = *impl_;
  d.depthProgram = Link(DepthVertex, DepthFragment);
  d.screenProgram = Link(ScreenVertexSrc, ScreenFragment);
  d.Scene(0);  // fails early when the driver rejects the shaders
  d.depthModel = glGetUniformLocation(d.depthProgram, "uModel");
  d.depthViewProj = glGetUniformLocation(d.depthProgram, "uViewProj");
  d.screenSize = glGetUniformLocation(d.screenProgram, "uScreen");
  d.screenTexture = glGetUniformLocation(d.screenProgram, "uTexture");
  glGenFramebuffers(1, &d.shadowFbo);
  // Only the name exists so far; SizeShadowMap gives it storage when shadows are first drawn.
  glGenTextures(1, &d.shadowMap);
  glGenVertexArrays(1, &d.screenVao);
  glGenBuffers(1, &d.screenVbo);
  glBindVertexArray(d.screenVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.screenVbo);
  // Eight floats per vertex: position 2, uv 2, colour 4. DrawScreenTriangles packs its vertices in
  // this order.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The context has to be current still. Names that were never created are 0, which the glDelete
// calls ignore, so a renderer that never drew off-screen needs no special case.
GlRenderer::~GlRenderer() {
  auto& d = *impl_;
  for (auto& [id, m] : d.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [id, t] : d.textures) glDeleteTextures(1, &t.texture);
  for (auto& [key, p] : d.scenePrograms) glDeleteProgram(p.program);
  glDeleteProgram(d.depthProgram);
  glDeleteProgram(d.screenProgram);
  glDeleteFramebuffers(1, &d.fbo);
  glDeleteRenderbuffers(1, &d.colorBuffer);
  glDeleteRenderbuffers(1, &d.depthBuffer);
  glDeleteFramebuffers(1, &d.shadowFbo);
  glDeleteTextures(1, &d.shadowMap);
  glDeleteVertexArrays(1, &d.screenVao);
  glDeleteBuffers(1, &d.screenVbo);
}

void GlRenderer::SetWindowSize(int width, int height) {
  // Only stored here; it takes effect when the next BeginFrame calls Resize.
  impl_->windowWidth = width;
  impl_->windowHeight = height;
}

void GlRenderer::BeginFrame(int width, int height) {
  auto& d = *impl_;
  ++d.frame;
  d.Resize(width, height);
  // Nothing is cleared yet: BindFrame does that on first use, unless a camera that covers the
  // frame makes it unnecessary.
  d.frameCleared = false;
}

void GlRenderer::Impl::BindFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, drawsToWindow ? 0 : fbo);
  if (frameCleared) return;
  frameCleared = true;
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the write masks, so leftovers from earlier drawing would
  // limit the clear to part of the frame or skip a buffer.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::BeginCamera(const Camera& camera) {
  auto& d = *impl_;
  Rect r = camera.pixelRect();
  auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  // Sizes are rounded to the nearest pixel, for instance 639.6 to 640, while the corner above is
  // truncated.
  auto w = static_cast<GLsizei>(r.width + 0.5f), h = static_cast<GLsizei>(r.height + 0.5f);
  // A camera that clears the whole frame makes the frame's own clear a wasted pass over every pixel.
  const bool clearsAll = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
  // Has to be set before BindFrame, which then skips its clear. The rectangle must cover the frame
  // completely, or the pixels around it would keep old contents.
  if (clearsAll && x <= 0 && y <= 0 && x + w >= d.width && y + h >= d.height) d.frameCleared = true;
  d.BindFrame();
  glViewport(x, y, w, h);
  // The viewport does not restrict glClear; only the scissor box keeps a camera with a partial
  // view from wiping what others drew around it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color& bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
    // Keeps the colours already there, so this camera's objects appear on top of earlier cameras
    // whatever their depth.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  d.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Clockwise triangles are the front faces, the reverse of OpenGL's default; the culling chosen
  // in Draw depends on it.
  glFrontFace(GL_CW);
}

void GlRenderer::RenderShadows(const Camera& camera, const DrawCall* casters, size_t count) {
  auto& d = *impl_;
  Light* sun = RenderPipeline::Current().sun();
  // Without a sun, with its shadows off or with no casters, the map is not touched and Draw falls
  // back to variants without shadows.
  d.shadowsOn = sun && sun->shadows != LightShadows::None && count > 0;
  if (!d.shadowsOn) return;
  d.shadowBox = ShadowBox::Around(camera.transform().position(), camera.transform().forward(), sun->transform().forward(),
                                  RenderSettings::shadowDistance);
  // The same offsets in metres whatever depth the shadow box spans.
  constexpr Vector2 BiasMetres{0.36f, 0.12f};
  // With a box 120 m deep this gives 0.36 / 120 = 0.003 at grazing and 0.12 / 120 = 0.001 at
  // facing angles. The vertex shader subtracts it from the depth so that a surface does not shade
  // itself.
  d.shadowBias = BiasMetres / d.shadowBox.depthSpan;

  // Guards against a resolution setting of zero or less.
  d.SizeShadowMap(std::max(RenderSettings::shadowResolution, 1));
  glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, d.shadowMapSize, d.shadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both sides of a face cast a shadow, so open or one-sided meshes shade whichever way they face
  // the sun.
  glDisable(GL_CULL_FACE);
  glUseProgram(d.depthProgram);
  glUniformMatrix4fv(d.depthViewProj, 1, GL_FALSE, glm::value_ptr(d.shadowBox.lightViewProj));
  GLint model = d.depthModel;
  for (size_t i = 0; i < count; ++i) {
    if (!InShadowBox(d.shadowBox, casters[i])) continue;
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(casters[i].localToWorld));
    d.DrawElements(*casters[i].mesh, casters[i].submesh);
  }
}

void GlRenderer::Draw(const Camera& camera, const DrawCall& call) {
  auto& d = *impl_;
  const Material& m = *call.material;
  // 0 draws both sides, 1 culls front faces and other values cull back faces; a material without
  // the property gets back-face culling.
  int cull = m.HasProperty("_Cull") ? m.GetInt("_Cull") : 2;
  if (cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
  }
  if (call.pass == Shaders::DepthOnlyPass || call.pass == Shaders::ShadowCasterPass) {
    glDisable(GL_BLEND);
    // Only depth is written in these passes. The mask is opened again before returning, because
    // the colour path below does not set it.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(d.depthProgram);
    glUniformMatrix4fv(d.depthViewProj, 1, GL_FALSE, glm::value_ptr(d.viewProj));
    glUniformMatrix4fv(d.depthModel, 1, GL_FALSE, glm::value_ptr(call.localToWorld));
    d.DrawElements(*call.mesh, call.submesh);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return;
  }
  if (m.isBlended()) {
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactor(m.srcBlend()), BlendFactor(m.dstBlend()));
  } else {
    glDisable(GL_BLEND);
  }
  glDepthMask(m.GetFloat("_ZWrite") > 0.5f ? GL_TRUE : GL_FALSE);
  // Always is the only comparison told apart. Less-or-equal lets a surface pass over its own depth
  // if a depth-only pass has drawn it before.
  glDepthFunc(m.zTest() == CompareFunction::Always ? GL_ALWAYS : GL_LEQUAL);
  Light* sun = RenderPipeline::Current().sun();
  // Shadow sampling costs every pixel, so it is left out unless the map was filled, the object
  // receives shadows, the material is lit and the mesh reaches into the box.
  bool shadowed = d.shadowsOn && call.receiveShadows && m.isLit() && InShadowBox(d.shadowBox, call);
  // Any fog mode other than Linear is drawn with the exponential formula.
  int fogMode = RenderSettings::fog ? (RenderSettings::fogMode == FogMode::Linear ? 1 : 2) : 0;
  const Texture2D* texture = m.mainTexture().get();
  // The shader then sets z to w, which puts the mesh at depth 1, the value a cleared buffer holds.
  // It passes the less-or-equal test there and stays behind whatever has been drawn nearer.
  const bool atFarPlane = m.GetFloat("_AtFarPlane") > 0.5f;
  const SceneProgram& u =
      d.Scene((m.isLit() ? 1 : 0) | (shadowed ? 2 : 0) | (fogMode << 2) | (texture ? 16 : 0) | (atFarPlane ? 32 : 0));
  glUseProgram(u.program);
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(call.localToWorld));
  // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1)
  // turns into (0.5, 1, 1) for normals. The shader normalises the result.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(call.localToWorld)));
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(d.viewProj));
  glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(d.shadowBox.lightViewProj));
  Color base = m.color();
  glUniform4f(u.baseColor, base.r, base.g, base.b, base.a);
  Vector3 dir = sun ? sun->transform().forward() : Vector3(0, -1, 0);
  // Without a sun the light is black, so lit materials show the ambient light alone, whatever
  // direction is passed.
  Color lc = sun ? sun->color * sun->intensity : Color::Black();
  glUniform3f(u.lightDir, dir.x, dir.y, dir.z);
  glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
  const Color& amb = RenderSettings::ambientLight;
  glUniform3f(u.ambient, amb.r, amb.g, amb.b);
  glUniform1f(u.shadowStrength, sun ? sun->shadowStrength : 0.0f);
  glUniform2f(u.shadowBias, d.shadowBias.x, d.shadowBias.y);
  const Color& fc = RenderSettings::fogColor;
  glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
  glUniform3f(u.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
  Vector3 cp = camera.transform().position();
  glUniform3f(u.cameraPos, cp.x, cp.y, cp.z);
  // The shadow map goes to unit 1 first and unit 0 is selected afterwards, so an upload inside
  // Texture cannot displace it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d.shadowMap);
  glUniform1i(u.shadowMap, 1);
  if (texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.Texture(texture));
    glUniform1i(u.baseMap, 0);
  }
  d.DrawElements(*call.mesh, call.submesh);
}

void GlRenderer::EndCamera(const Camera&) {
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // A scissor box left on would also clip the blit in Present.
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawScreenTriangles(const Texture2D* texture, const ScreenVertex* vertices, size_t count,
                                     const Rect& clip) {
  auto& d = *impl_;
  // Returns before BindFrame, so an empty batch does not count as the frame's first use.
  if (count == 0) return;
  d.BindFrame();
  glViewport(0, 0, d.width, d.height);
  // There is no depth ordering here: later triangles and later calls cover earlier ones.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  // The clip rectangle uses the same bottom-left pixel origin as the vertices.
  glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y), static_cast<GLsizei>(clip.width + 0.5f),
            static_cast<GLsizei>(clip.height + 0.5f));
  d.screenScratch.resize(count * 8);
  for (size_t i = 0; i < count; ++i) {
    const ScreenVertex& v = vertices[i];
    float values[8] = {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a};
    std::copy(values, values + 8, &d.screenScratch[i * 8]);
  }
  glUseProgram(d.screenProgram);
  glUniform2f(d.screenSize, static_cast<float>(d.width), static_cast<float>(d.height));
  glActiveTexture(GL_TEXTURE0);
  // A null texture becomes the white one, so plain shapes show their vertex colours.
  glBindTexture(GL_TEXTURE_2D, d.Texture(texture));
  glUniform1i(d.screenTexture, 0);
  glBindVertexArray(d.screenVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.screenVbo);
  // The whole buffer is replaced on each call, since the vertices are used for one draw only.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.screenScratch.size() * sizeof(float)),
               d.screenScratch.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

void GlRenderer::EndFrame() {
  impl_->BindFrame();  // a frame nobody drew is still cleared
  // Comes after the frame's drawing, so whatever was used in this frame carries the current number
  // and stays.
  impl_->Collect();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {
// Reads the bound read framebuffer into a top-down, opaque picture.
PixelBuffer ReadBound(int width, int height) {
  PixelBuffer img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(img.pixels.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // OpenGL returns the bottom row first, so rows are copied in reverse: in a picture 3 high, row
    // 0 comes from row 2.
    std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row, &img.pixels[static_cast<size_t>(y) * row]);
  }
  // The picture is opaque even where blending left partial alpha in the framebuffer.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}
}  // namespace

// Returns the frame at its own size, which may differ from the window's. When the frame lives in
// the back buffer, this has to run before the swap, after which that buffer's contents are
// undefined.
PixelBuffer GlRenderer::ReadPixels() const {
  auto& d = *impl_;
  // Before the first frame there is no size yet, and the picture comes back empty.
  if (d.width <= 0 || d.height <= 0) return PixelBuffer{};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.drawsToWindow ? 0 : d.fbo);
  // GL_BACK names a buffer of the window only; the off-screen framebuffer reads its colour
  // attachment by default.
  if (d.drawsToWindow) glReadBuffer(GL_BACK);
  PixelBuffer img = ReadBound(d.width, d.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return img;
}

PixelBuffer GlRenderer::ReadWindowPixels(int windowWidth, int windowHeight) const {
  // Reads the window itself rather than the frame, so it includes overlays drawn after Present and
  // any scaling done there.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return ReadBound(windowWidth, windowHeight);
}

// Blocks until the GPU has completed every command issued so far.
void GlRenderer::Finish() const { glFinish(); }

void GlRenderer::Present(int windowWidth, int windowHeight) const {
  auto& d = *impl_;
  // A frame drawn into the back buffer is already in place, and without an off-screen framebuffer
  // there is nothing to copy.
  if (d.drawsToWindow || !d.fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Stretches the frame to the window, for example 640x360 to 1280x720, without keeping its
  // proportions. Only colour is copied, as linear filtering is not allowed for depth.
  glBlitFramebuffer(0, 0, d.width, d.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
