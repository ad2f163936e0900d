/*
 * Draws a World with OpenGL ES 3: the 3D view first, then the UI over it, into either a window or
 * a framebuffer that is read back as a picture. Create or CreateOffscreen makes the context
 * current and runs Init, which builds the shaders, meshes and textures held in Gl. Render and
 * Capture each bind their own target and then share Draw, which clears it, lays out the UI batch,
 * and calls Draw3D and DrawUi. GL state carries over from one step to the next, so each pass sets
 * the blend and depth state it needs, and Draw3D turns depth writes back on before it returns. The
 * working lists in Gl are cleared and refilled rather than rebuilt, and the GL objects must be
 * deleted while their context is still current.
 */
#include "platform/backend/sdl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/backend/sdl/GlMath.h"
#include "platform/backend/sdl/PrimitiveMesh.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/TextEntry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/ui/Image.h"

namespace Engine::Sdl {

namespace {

constexpr Color kNoCamera = Color::Rgb255(60, 62, 70); // behind the UI when a scene has no camera
constexpr float kDiffuse = 0.75f; // a lamp of intensity 1 straight on gives the full colour
// Must equal kMaxPoints in kMeshFragment, since the uniform arrays are uploaded with this many
// elements.
constexpr int kMaxPointLights = 8;
// The values 0 to 5 are cast to PrimitiveType in Init, and the same number indexes Gl::meshes when
// drawing.
constexpr int kPrimitiveCount = 6;

// Half the size of each primitive's mesh along its own axes, before scaling.
Vector3 PrimitiveHalfExtents(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
        return {0.5f, 1, 0.5f};
    case PrimitiveType::Plane:
        // A plane is 10 by 10 with no thickness, so its box is flat along y.
        return {5, 0, 5};
    case PrimitiveType::Quad:
        return {0.5f, 0.5f, 0};
    default:
        return {0.5f, 0.5f, 0.5f};
    }
}

// Mirrored (negative) scales must still give positive half sizes, because Draw3D passes -h and h
// to std::clamp, which needs its lower bound not to exceed the upper one.
Vector3 Scaled(Vector3 v, Vector3 s) {
    return {v.x * std::fabs(s.x), v.y * std::fabs(s.y), v.z * std::fabs(s.z)};
}

// Positions go through the model matrix, but normals take their own matrix, since an uneven scale
// would otherwise tilt them off the surface. The attribute locations 0 and 1 are the ones Init
// sets up for the interleaved mesh buffers.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * world;
}
)";

// Ambient, sun and point light are summed, multiplied by the colour, and emission is added on top
// unlit. A point light fades with the square of the remaining range: at distance 5 with range 10
// the fade is 0.5, so a quarter of its light arrives. The normal is normalised here because both
// the inverse scale and the interpolation change its length. The division by the range relies on
// Draw3D keeping only lights whose range is above 0.
const char* kMeshFragment = R"(#version 300 es
precision highp float;
const int kMaxPoints = 8;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uSunDirection; // where the rays travel
uniform vec3 uSunColor;     // colour times intensity; black without a sun
uniform int uPointCount;
uniform vec4 uPoints[kMaxPoints]; // position, range
uniform vec3 uPointColors[kMaxPoints];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < kMaxPoints; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPoints[i].xyz - vWorld;
        float d = length(toLight);
        float fade = clamp(1.0 - d / uPoints[i].w, 0.0, 1.0);
        light += uPointColors[i] * fade * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
    fragColor = vec4(uColor.rgb * light + uEmission, uColor.a);
}
)";

// Corners arrive already placed in world space, so there is no model matrix; aCorner runs from -1
// to 1 across the square.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The distance from the middle of the square sets the alpha: full up to 0.55, half at 0.775,
// nothing from 1.0 on. The corners of the square lie beyond 1, so they stay invisible.
const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner))); // a soft round dot
    fragColor = vec4(vColor.rgb, a);
}
)";

// Positions are in screen units with the origin at the bottom left: on a screen 800 wide, x = 200
// becomes 200 / 800 * 2 - 1 = -0.5 in clip space.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
layout(location = 5) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
out float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vKind = aKind;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A kind above 0.5 reads the texture's red channel as coverage, which suits the one-channel font
// atlas; otherwise the texel tints the vertex colour. aShape carries half width, half height and
// corner radius, and a radius of 0 skips the rounding. With half sizes 50 and 20 and radius 10,
// the local point (50, 0) gives q = (10, -10) and d = 0, so alpha is halved right on the edge; at
// the outer corner (50, 20) d is about 4.1 and nothing is drawn.
const char* kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
in float vKind;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = vKind > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    if (vShape.z > 0.0) {
        // Distance to the rounded rect's edge, so the corner is smooth at any size.
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
}
)";

// The particle attributes in Init are read straight from this layout through sizeof and offsetof,
// so a change of field types here needs the matching change there.
struct ParticleVertex {
    float x, y, z;
    float cx, cy;
    uint8_t r, g, b, a;
};

// Maps 0..1 to 0..255 with rounding (0.5 gives 128) and clamps what lies outside. The negated test
// also sends NaN to 0, which a plain "v <= 0" would let through to the conversion.
uint8_t Byte(float v) {
    if (!(v > 0)) return 0;
    return v >= 1 ? 255 : static_cast<uint8_t>(std::lround(v * 255.0f));
}

// Returns 0 on failure with the driver's log in `error`, cut to fit the buffer; the failed shader
// object is already deleted, so the caller has nothing to release.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("a shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 with the reason in `error` when either shader or the link fails, leaving no GL object
// behind.
GLuint Link(const char* vs, const char* fs, std::string& error) {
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
    // Deleting only marks the shaders while they are attached; they go away together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("a shader program did not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace

// Every GL object the renderer owns, together with its per-frame lists. Names start at 0, which
// GL's delete calls ignore, so a set that Init left half built can be destroyed like a full one.
struct GlRenderer::Gl {
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    // The owner is weak so that the cache never keeps a sprite alive; once it expires,
    // PurgeSprites frees the texture.
    struct SpriteEntry {
        std::weak_ptr<Sprite> owner;
        GLuint texture = 0;
        const uint8_t* data = nullptr; // which pixels were sent, to notice a replaced picture
        size_t bytes = 0;
    };

    GLuint meshProgram = 0, particleProgram = 0, uiProgram = 0;
    struct {
        GLint model, viewProj, normalMatrix, color, emission, ambient, sunDirection, sunColor, pointCount,
            points, pointColors;
    } mesh{};
    GLint particleViewProj = -1;
    GLint uiScreen = -1, uiTexture = -1;
    Mesh meshes[kPrimitiveCount];
    GLuint particleVao = 0, particleVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint atlas = 0;
    // FontAtlas counts its generations from 1, so the 0 here makes the first DrawUi that has
    // something to draw send the whole atlas.
    uint64_t atlasGeneration = 0;
    GLuint whiteTexture = 0; // for a sprite whose pixels could not be sent
    std::unordered_map<const Sprite*, SpriteEntry> sprites;
    // Stays 0 until the first Capture, then is kept and resized only when the screen size changes.
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    int fboWidth = 0, fboHeight = 0;
    // Six vertices (two triangles) for each visible particle.
    std::vector<ParticleVertex> particles;
    // The frame's working lists, kept so a steady frame allocates nothing.
    struct Room {
        Vector3 lo, hi;
        float volume;
        Color ambient;
        size_t order; // in the probe list, for ties
    };
    struct Point {
        Vector3 position;
        float range;
        Vector3 color; // times intensity and the diffuse share
    };
    struct Item {
        const MeshRenderer* renderer;
        PrimitiveType mesh;
        Color color;
        Vector3 emission;
        float distance;
        size_t order; // among the solid ones, for ties
    };
    std::vector<Room> rooms;
    std::vector<Point> pointLights;
    std::vector<Item> opaque, clear;
    // Distance and index into pointLights. Pairs compare by distance first and index second, so
    // lights at equal distances keep a fixed order.
    std::vector<std::pair<float, int>> reach;

    // Needs the owning context to be current, which ~GlRenderer sees to before it resets gl_.
    ~Gl() {
        for (Mesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteTextures(1, &atlas);
        glDeleteTextures(1, &whiteTexture);
        for (auto& [key, entry] : sprites)
            glDeleteTextures(1, &entry.texture);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &fboColor);
        glDeleteRenderbuffers(1, &fboDepth);
        glDeleteProgram(meshProgram);
        glDeleteProgram(particleProgram);
        glDeleteProgram(uiProgram);
    }
};

// Leaves the renderer without a window or GL objects; it can draw only after Create has set
// window_ and Init has succeeded.
GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // Otherwise Renderer::Current would go on pointing at a destroyed object.
    if (Renderer::Current() == this) Renderer::SetCurrent(nullptr);
    if (window_) window_->MakeCurrent();
    gl_.reset(); // the GL objects go while their context still exists
}

// The window is only pointed to, not owned, and must outlive the renderer, whose destructor makes
// its context current once more. When Init fails, dropping `r` here deletes whatever was already
// built.
std::unique_ptr<GlRenderer> GlRenderer::Create(SdlWindow& window, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->window_ = &window;
    window.MakeCurrent();
    if (!r->Init(error)) return nullptr;
    return r;
}

// Tries an offscreen window first and a hidden ordinary one second; only when both fail does
// `error` carry the two reasons together.
std::unique_ptr<GlRenderer> GlRenderer::CreateOffscreen(std::string& error) {
    WindowOptions o;
    o.width = o.height = 64; // frames are drawn into a framebuffer of the screen's size, not the surface
    o.offscreen = true;
    o.vsync = false;
    o.resizable = false;
    std::string first;
    std::unique_ptr<SdlWindow> w = SdlWindow::Open(o, first);
    if (!w) {
        o.offscreen = false;
        o.hidden = true;
        std::string second;
        w = SdlWindow::Open(o, second);
        if (!w) {
            error = "offscreen drawing failed (" + first + "), and so did a hidden window (" + second + ")";
            return nullptr;
        }
    }
    std::unique_ptr<GlRenderer> r = Create(*w, error);
    if (!r) return nullptr;
    // Ownership moves only after Create succeeded. The window object itself stays where it is, so
    // the window_ pointer that Create stored remains valid.
    r->ownedWindow_ = std::move(w);
    // Render then draws without swapping, as there is nobody to show the frame to.
    r->present_ = false;
    return r;
}

// Builds everything that lasts for the renderer's life. Shader or GL errors make it return false,
// while missing fonts are only logged. The context must be current already.
bool GlRenderer::Init(std::string& error) {
    gl_ = std::make_unique<Gl>();
    Gl& g = *gl_;
    g.meshProgram = Link(kMeshVertex, kMeshFragment, error);
    // Each program is tried only if the one before it linked, so `error` keeps the first failure
    // and a uiProgram of 0 stands for a failure of any of the three.
    g.particleProgram = g.meshProgram ? Link(kParticleVertex, kParticleFragment, error) : 0;
    g.uiProgram = g.particleProgram ? Link(kUiVertex, kUiFragment, error) : 0;
    if (!g.uiProgram) return false;
    // A uniform the driver optimised away gives -1, which the glUniform calls silently ignore.
    auto loc = [&](const char* name) { return glGetUniformLocation(g.meshProgram, name); };
    g.mesh = {loc("uModel"),      loc("uViewProj"), loc("uNormalMatrix"), loc("uColor"),
              loc("uEmission"),   loc("uAmbient"),  loc("uSunDirection"), loc("uSunColor"),
              loc("uPointCount"), loc("uPoints"),   loc("uPointColors")};
    g.particleViewProj = glGetUniformLocation(g.particleProgram, "uViewProj");
    g.uiScreen = glGetUniformLocation(g.uiProgram, "uScreen");
    g.uiTexture = glGetUniformLocation(g.uiProgram, "uTexture");

    for (int i = 0; i < kPrimitiveCount; ++i) {
        PrimitiveMesh data = PrimitiveMesh::Build(static_cast<PrimitiveType>(i));
        Gl::Mesh& m = g.meshes[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // The element buffer binding is stored in the bound vertex array, so drawing later needs
        // only glBindVertexArray.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Six floats a vertex: position, then normal, starting at byte 12.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }

    glGenVertexArrays(1, &g.particleVao);
    glGenBuffers(1, &g.particleVbo);
    glBindVertexArray(g.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, cx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, r)));

    glGenVertexArrays(1, &g.uiVao);
    glGenBuffers(1, &g.uiVbo);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    // Each call records the buffer bound at that moment into the bound vertex array, so uiVao and
    // uiVbo have to be bound before the attributes are described. The indices match the locations
    // in kUiVertex.
    auto attr = [](GLuint index, GLint size, GLenum type, GLboolean norm, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, norm, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x));
    attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u));
    attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, r));
    attr(3, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, localX));
    attr(4, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, halfW));
    attr(5, 1, GL_FLOAT, GL_FALSE, offsetof(UiVertex, kind));
    glBindVertexArray(0);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &g.atlas);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    // Only reserves the storage; DrawUi fills it from the font's pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete and sample as black.
    for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, p, GL_LINEAR);
    for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, p, GL_CLAMP_TO_EDGE);
    // Multiplying by white leaves the vertex colour unchanged, so a sprite without pixels shows as
    // a plain tinted shape.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, p, GL_NEAREST);

    // Kept apart from `error`: a font that cannot be read costs the texts but not the renderer.
    std::string fontError;
    std::string regular = Settings::Get("font.regular", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    std::string bold = Settings::Get("font.bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (!font_.Load(regular, bold, fontError))
        Debug::LogError("Fonts: " + fontError + "; texts are not drawn (set font.regular to a .ttf file)");

    // GL keeps an error until it is asked for, so this one check covers the buffer and texture
    // calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "setting up the renderer failed with GL error " + std::to_string(e);
        return false;
    }
    return true;
}

// Returns the sprite's cached texture, or sends its pixels when there is none yet or the picture
// was replaced. The caller has to check HasPixels first, and to bind the result itself, because a
// cache hit binds nothing.
unsigned GlRenderer::SpriteTexture(const std::shared_ptr<Sprite>& sprite) {
    Gl& g = *gl_;
    Gl::SpriteEntry& e = g.sprites[sprite.get()];
    size_t bytes = sprite->rgba.size();
    // The map is keyed by address, and a new sprite may be given the address of a freed one.
    // Comparing the locked owner catches that, since the old weak pointer has expired by then.
    if (e.texture && e.owner.lock() == sprite && e.data == sprite->rgba.data() && e.bytes == bytes)
        return e.texture;
    // A replaced picture reuses the texture name; glTexImage2D gives it new storage, so the size
    // may differ.
    if (!e.texture) glGenTextures(1, &e.texture);
    e.owner = sprite;
    e.data = sprite->rgba.data();
    e.bytes = bytes;
    glBindTexture(GL_TEXTURE_2D, e.texture);
    // Rows are bottom-up in the sprite, which is how GL numbers them too.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->rgba.data());
    for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, p, GL_LINEAR);
    for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, p, GL_CLAMP_TO_EDGE);
    return e.texture;
}

// Frees the textures of sprites that no longer exist. The map's raw pointer keys are never
// followed, so an expired entry can be handled here without touching the dead sprite.
void GlRenderer::PurgeSprites() {
    for (auto it = gl_->sprites.begin(); it != gl_->sprites.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = gl_->sprites.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws one frame into the window at its drawable size, showing it only when present_ is set.
void GlRenderer::Render(World& world) {
    window_->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    Draw(world, w, h);
    if (present_) window_->Swap();
}

// Blocks until the GPU has completed all the commands given so far.
void GlRenderer::Finish() {
    window_->MakeCurrent();
    glFinish();
}

// Draws into whichever framebuffer the caller bound, with a viewport of the given size. The
// statistics start again from zero each time, so a Capture overwrites those of the last Render.
void GlRenderer::Draw(World& world, int fbWidth, int fbHeight) {
    stats_ = {};
    glViewport(0, 0, fbWidth, fbHeight);
    Camera* camera = Camera::MainOf(world);
    Color bg = camera ? camera->backgroundColor : kNoCamera;
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask, so with depth writes off the old depth values would survive
    // and hide the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The UI is laid out first: a menu that covers the whole screen spares drawing the 3D view under it.
    ui_.Build(world, batch_, textEntry_ ? textEntry_->Focused(world) : nullptr, world.time().realtime);
    if (camera && !batch_.coversScreen) Draw3D(world, *camera);
    DrawUi(world);
}

// Draws the solid meshes, then the see-through ones, then the particles, all tested against the
// same depth buffer. It collects and sorts first, because the sun and view uniforms are sent once
// while ambient and point lights are chosen per mesh.
void GlRenderer::Draw3D(World& world, const Camera& camera) {
    Gl& g = *gl_;
    CameraFrustum f = camera.Frustum();
    const Transform& ct = camera.transform();
    Vector3 eye = ct.Position();
    Quaternion look = ct.Rotation();
    // Applied from right to left: world to camera space, then camera to clip space.
    Mat4 viewProj = Mat4::Perspective(f.fieldOfView, f.aspect, f.nearClip, f.farClip) * Mat4::View(eye, look);

    // What is drawn comes from the world's live lists, in hierarchy order; the frame's working lists
    // are the renderer's own, kept from frame to frame, so a steady frame allocates nothing.
    ListedView<MeshRenderer> meshes = world.Listed<MeshRenderer>();
    ListedView<Light> lights = world.Listed<Light>();
    ListedView<ParticleSystem> sprays = world.Listed<ParticleSystem>();
    ListedView<ReflectionProbe> probes = world.Listed<ReflectionProbe>();

    // Probe boxes once a frame, smallest first: the first one that holds a mesh's centre lights it.
    std::vector<Gl::Room>& rooms = g.rooms;
    rooms.clear();
    for (const ReflectionProbe* p : probes) {
        Gl::Room r{};
        p->Bounds(r.lo, r.hi);
        Vector3 d = r.hi - r.lo;
        // Volume ranks nested boxes: a room of 4x3x5 (60) comes before the house of 10x3x10 (300)
        // around it, so a mesh in that room takes the room's ambient.
        r.volume = d.x * d.y * d.z;
        r.ambient = p->ambient();
        r.order = rooms.size();
        rooms.push_back(r);
    }
    // Equal volumes keep the list's order (a stable sort, without the buffer std::stable_sort takes).
    std::sort(rooms.begin(), rooms.end(), [](const Gl::Room& a, const Gl::Room& b) {
        return a.volume < b.volume || (a.volume == b.volume && a.order < b.order);
    });

    glUseProgram(g.meshProgram);
    glUniformMatrix4fv(g.mesh.viewProj, 1, GL_FALSE, viewProj.m);
    // The first directional light is the sun; each mesh gets the point lights that reach it.
    Vector3 sunDir{0, -1, 0};
    // Without a directional light the black colour cancels the sun term, and sunDir merely has to
    // be a valid direction.
    Color sun = Color::Black();
    bool haveSun = false;
    std::vector<Gl::Point>& pointLights = g.pointLights;
    pointLights.clear();
    for (const Light* l : lights) {
        // An intensity of 1 becomes 0.75, already multiplied into the colours so that the shader
        // needs no separate factor.
        float k = l->SafeIntensity() * kDiffuse;
        if (l->type == LightType::Directional && !haveSun) {
            haveSun = true;
            sunDir = l->Direction().Normalized();
            sun = {l->color.r * k, l->color.g * k, l->color.b * k, 1};
        } else if (l->type == LightType::Point && l->SafeRange() > 0 && k > 0) {
            pointLights.push_back({l->transform().Position(),
                                   l->SafeRange(),
                                   {l->color.r * k, l->color.g * k, l->color.b * k}});
        }
    }
    glUniform3f(g.mesh.sunDirection, sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(g.mesh.sunColor, sun.r, sun.g, sun.b);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE); // planes and quads are seen from both sides
    // Mirrors GL's culling switch, which was just turned off, so that `draw` changes it only when
    // the next shape needs the other setting.
    bool culling = false;
    using Item = Gl::Item;
    std::vector<Item>& opaque = g.opaque;
    std::vector<Item>& clear = g.clear;
    opaque.clear();
    clear.clear();
    for (const MeshRenderer* m : meshes) {
        const MeshFilter* filter = m->GetComponent<MeshFilter>();
        if (!filter) continue; // its mesh was removed
        // White stands in when there is no material. The order is the item's coming index in
        // `opaque`, read before it is added.
        Item item{m, filter->mesh, Color::White(), {}, 0, opaque.size()};
        if (std::shared_ptr<Material> first = m->sharedMaterial()) item.color = first->color;
        // Colour comes from the first material alone, but the emission of all materials is added
        // up.
        for (const auto& mat : m->sharedMaterials)
            if (mat)
                item.emission += Vector3{mat->emissionColor.r, mat->emissionColor.g, mat->emissionColor.b};
        // Alpha splits the meshes three ways: 1 or more is solid, between 0 and 1 is blended, and
        // 0 or less is not drawn at all.
        if (item.color.a >= 1) {
            // How far the nearest of it is: the eye's distance to its box. A bounding sphere would not do
            // for a long wall or a floor, whose sphere reaches the eye from anywhere in the house, so
            // far ones would be shaded before the near ones hide them.
            const Vector3 h = Scaled(PrimitiveHalfExtents(filter->mesh), m->transform().LossyScale());
            // Turns the eye into the mesh's own axes but leaves the scale alone, because `h`
            // already contains it.
            const Vector3 local = m->transform().Rotation().Inverse() * (eye - m->transform().Position());
            // What sticks out of the box on each axis. For a plane scaled by 2, h is (10, 0, 10);
            // an eye at local (12, 3, 0) leaves (2, 3, 0), a distance of about 3.6. An eye inside
            // a box gets 0 and that mesh sorts to the front.
            const Vector3 outside{local.x - std::clamp(local.x, -h.x, h.x),
                                  local.y - std::clamp(local.y, -h.y, h.y),
                                  local.z - std::clamp(local.z, -h.z, h.z)};
            item.distance = outside.Magnitude();
            opaque.push_back(item);
        } else if (item.color.a > 0) {
            // Squared is enough here, as these distances are compared only with each other and
            // never with those of the solid meshes.
            item.distance = (m->transform().Position() - eye).SqrMagnitude();
            clear.push_back(item);
        }
    }
    // Solid ones nearest first, so what they hide fails the depth test before it is shaded (in a house
    // the rooms behind a wall are most of what would be drawn in vain).
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
    });
    // See-through ones last, farthest first, so what is behind them is already there.
    std::sort(clear.begin(), clear.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // Per mesh: the ambient term of the probe it stands in, and the nearest point lights whose range
    // reaches it (the shader takes eight). Uniforms are sent only when they differ from the last mesh's.
    Color lastAmbient{-1, -1, -1, 1};
    int lastPoints[kMaxPointLights];
    // No real count is -1, so the first mesh sends its lights even when it has none and the count
    // is 0.
    int lastPointCount = -1;
    std::vector<std::pair<float, int>>& reach = g.reach;
    // Chooses the lighting for a mesh from its bounding sphere and sends what changed.
    // kMeshViewProj-independent state is untouched: it needs only meshProgram to be in use.
    auto light = [&](Vector3 centre, float radius) {
        const float k = ReflectionProbe::kSceneAmbient;
        Color ambient(k, k, k);
        for (const Gl::Room& r : rooms)
            if (centre.x >= r.lo.x && centre.x <= r.hi.x && centre.y >= r.lo.y && centre.y <= r.hi.y &&
                centre.z >= r.lo.z && centre.z <= r.hi.z) {
                // The rooms are sorted by volume, so the first box that holds the centre is the
                // smallest one; outside all of them the scene's ambient stays.
                ambient = r.ambient;
                break;
            }
        if (!(ambient == lastAmbient)) {
            lastAmbient = ambient;
            glUniform3f(g.mesh.ambient, ambient.r, ambient.g, ambient.b);
        }
        reach.clear();
        for (int i = 0; i < static_cast<int>(pointLights.size()); ++i) {
            float d = (pointLights[i].position - centre).Magnitude();
            // The light counts once its range touches the bounding sphere: at distance 7 with
            // radius 2 and range 6, 7 - 2 = 5 is under 6, although the centre itself is out of
            // reach.
            if (d - radius < pointLights[i].range) reach.emplace_back(d, i);
        }
        int count = std::min(static_cast<int>(reach.size()), kMaxPointLights);
        // Only the nearest `count` need sorting; any lights left beyond the eighth are ignored for
        // this mesh.
        std::partial_sort(reach.begin(), reach.begin() + count, reach.end());
        // Comparing indices is sufficient because pointLights does not change while the meshes are
        // drawn.
        bool same = count == lastPointCount;
        for (int i = 0; same && i < count; ++i)
            same = lastPoints[i] == reach[i].second;
        if (same) return;
        // All eight slots are uploaded, the unused ones as zeros, and the shader stops at
        // uPointCount before it reads those.
        float points[kMaxPointLights * 4] = {};
        float colors[kMaxPointLights * 3] = {};
        for (int i = 0; i < count; ++i) {
            const Gl::Point& p = pointLights[reach[i].second];
            lastPoints[i] = reach[i].second;
            float* at = &points[i * 4];
            at[0] = p.position.x, at[1] = p.position.y, at[2] = p.position.z, at[3] = p.range;
            float* col = &colors[i * 3];
            col[0] = p.color.x, col[1] = p.color.y, col[2] = p.color.z;
        }
        lastPointCount = count;
        glUniform1i(g.mesh.pointCount, count);
        glUniform4fv(g.mesh.points, kMaxPointLights, points);
        glUniform3fv(g.mesh.pointColors, kMaxPointLights, colors);
    };
    auto draw = [&](const Item& item) {
        const Transform& t = item.renderer->transform();
        Quaternion q = t.Rotation();
        Vector3 s = t.LossyScale();
        Vector3 position = t.Position();
        // The largest scale on any axis keeps the sphere around the whole mesh: a scale of (1, -4,
        // 2) gives 4.
        float extent = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        light(position, PrimitiveRadius(item.mesh) * extent);
        Mat4 model = Mat4::Trs(position, q, s);
        float normal[9];
        NormalMatrix(q, s, normal);
        glUniformMatrix4fv(g.mesh.model, 1, GL_FALSE, model.m);
        glUniformMatrix3fv(g.mesh.normalMatrix, 1, GL_FALSE, normal);
        glUniform4f(g.mesh.color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3f(g.mesh.emission, item.emission.x, item.emission.y, item.emission.z);
        // Keeps the array access in bounds for an enum value outside the six known shapes.
        int index = std::clamp(static_cast<int>(item.mesh), 0, kPrimitiveCount - 1);
        // Closed shapes never show their inside: skipping their back faces halves what a software
        // renderer shades for a wall seen from a room. Planes and quads are seen from both sides.
        const bool closed = item.mesh != PrimitiveType::Plane && item.mesh != PrimitiveType::Quad;
        if (closed != culling) {
            culling = closed;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        const Gl::Mesh& mesh = g.meshes[index];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshes;
    };
    // DrawUi leaves blending on at the end of a frame, so it has to be turned off for the solid
    // meshes.
    glDisable(GL_BLEND);
    for (const Item& item : opaque)
        draw(item);
    glEnable(GL_BLEND);
    // Colour mixes by alpha, so 0.25 gives a quarter of the new colour over three quarters of the
    // old. Alpha takes its own factors so that see-through layers add to the target's coverage
    // rather than reduce it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by solid ones, but write no depth themselves, so they
    // cannot block each other or the particles.
    glDepthMask(GL_FALSE);
    for (const Item& item : clear)
        draw(item);
    glDisable(GL_CULL_FACE);

    // Particles: one buffer of camera-facing squares for every spray.
    g.particles.clear();
    // The camera's own right and up axes in world space; squares built along them face the view
    // however it is turned.
    Vector3 right = look * Vector3::Right(), up = look * Vector3::Up();
    for (const ParticleSystem* spray : sprays)
        for (const Particle& p : spray->particles()) {
            float half = spray->SizeOf(p) / 2;
            // Written as a negated test so that a NaN size is skipped along with zero and negative
            // ones.
            if (!(half > 0)) continue;
            Color c = spray->ColorOf(p);
            uint8_t r = Byte(c.r), gg = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
            // Tested after rounding, so an alpha too faint for one step of 255 costs no vertices
            // either.
            if (a == 0) continue;
            // The signs serve twice: they push the corner out from the particle's centre and
            // become the coordinates the shader measures its round dot with.
            auto corner = [&](float sx, float sy) {
                Vector3 at = p.position + right * (sx * half) + up * (sy * half);
                g.particles.push_back({at.x, at.y, at.z, sx, sy, r, gg, b, a});
            };
            // Two triangles sharing the diagonal from lower left to upper right.
            corner(-1, -1), corner(1, -1), corner(1, 1);
            corner(-1, -1), corner(1, 1), corner(-1, 1);
        }
    // Blending is still on and depth writes still off from the see-through meshes, so particles
    // vanish behind solid ones without hiding one another.
    if (!g.particles.empty()) {
        glUseProgram(g.particleProgram);
        glUniformMatrix4fv(g.particleViewProj, 1, GL_FALSE, viewProj.m);
        glBindVertexArray(g.particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.particles.size() * sizeof(ParticleVertex)),
                     g.particles.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.particles.size()));
        ++stats_.drawCalls;
        stats_.particles = static_cast<int>(g.particles.size() / 6);
    }
    // Restores depth writes for the next frame's clear, and switches off the depth test the UI
    // does without.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Brings the font texture up to date, uploads the batch's vertices once, and then draws the batch
// range by range in its own order, so later pieces cover earlier ones.
void GlRenderer::DrawUi(World& world) {
    Gl& g = *gl_;
    stats_.uiVertices = batch_.vertices.size();
    if (batch_.vertices.empty()) return;

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Taken before the branch so that a full upload also uses up the pending rectangle; otherwise
    // the next frame would send those texels again.
    FontAtlas::Dirty dirty = font_.TakeDirty();
    if (g.atlasGeneration != font_.Generation()) {
        g.atlasGeneration = font_.Generation();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kSize, FontAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                        font_.Pixels());
    } else if (!dirty.Empty()) {
        // Only the rows and columns that got new glyphs.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, FontAtlas::kSize);
        // The source pointer skips to the first changed texel: for x0 = 10 and y0 = 3 that is 3 *
        // 1024 + 10 = 3082 bytes in, at one byte a texel.
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0,
                        GL_RED, GL_UNSIGNED_BYTE,
                        font_.Pixels() + static_cast<size_t>(dirty.y0) * FontAtlas::kSize + dirty.x0);
        // Sprite uploads later in this function have their own widths and would be read with the
        // atlas's row length if this stayed set.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    ScreenSize screen = InputSystem::ScreenOf(world);
    // Set again here because Draw3D does not run without a camera or under a UI that covers the
    // screen.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.uiProgram);
    glUniform2f(g.uiScreen, static_cast<float>(screen.width), static_cast<float>(screen.height));
    glUniform1i(g.uiTexture, 0);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    // One upload of the whole frame's UI; the buffer is orphaned each frame so the GPU never waits on it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(UiVertex)),
                 batch_.vertices.data(), GL_STREAM_DRAW);
    for (const UiDraw& d : batch_.draws) {
        if (d.count == 0) continue;
        GLuint texture = g.atlas;
        // No sprite means the font atlas; a sprite uses its own texture, or the white one when it
        // has no pixels.
        if (d.sprite) texture = d.sprite->HasPixels() ? SpriteTexture(d.sprite) : g.whiteTexture;
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    PurgeSprites();
}

// Draws a frame into an offscreen framebuffer of the input system's screen size and reads it back
// as RGBA with the top row first. On failure `out` is left as it was and the default framebuffer
// is bound again.
bool GlRenderer::Capture(World& world, Pixels& out, std::string& error) {
    Gl& g = *gl_;
    window_->MakeCurrent();
    ScreenSize s = InputSystem::ScreenOf(world);
    // The names are made once; a new screen size only gives the two renderbuffers new storage.
    if (!g.fbo || g.fboWidth != s.width || g.fboHeight != s.height) {
        if (!g.fbo) {
            glGenFramebuffers(1, &g.fbo);
            glGenRenderbuffers(1, &g.fboColor);
            glGenRenderbuffers(1, &g.fboDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, g.fboColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s.width, s.height);
        glBindRenderbuffer(GL_RENDERBUFFER, g.fboDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.width, s.height);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.fboColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.fboDepth);
        g.fboWidth = s.width;
        g.fboHeight = s.height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        error = "the picture's framebuffer of " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                " could not be made";
        return false;
    }
    Draw(world, s.width, s.height);
    out.width = s.width;
    out.height = s.height;
    // The cast makes the whole product a size_t, so it is not computed in int.
    out.rgba.assign(static_cast<size_t>(s.width) * s.height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL returns the bottom row first, while pictures are stored from the top.
    Sdl::Screenshot::FlipRows(out.rgba, s.width, s.height);
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255; // a screen has no see-through pixels
    return true;
}

// Captures a frame and writes it out; `error` comes from whichever of the two steps failed.
bool GlRenderer::Screenshot(World& world, const std::string& pngPath, std::string& error) {
    Pixels p;
    if (!Capture(world, p, error)) return false;
    // The Sdl:: prefix is needed because inside this class the bare name Screenshot means the
    // member function.
    return Sdl::Screenshot::WritePng(pngPath, p, error);
}

} // namespace Engine::Sdl
