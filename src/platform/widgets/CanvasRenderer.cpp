/*
 * Turns a world's canvases into one list of triangles on the CPU, then sends that list to GLES
 * with one upload per buffer. Draw lays out each canvas before Build walks its object tree,
 * because the walk reads finished rectangles and the scale factor. Clip and alpha travel down the
 * recursion by value, while the triangles gather in the shared DrawList. Submit runs only when
 * there are batches and Gpu::Ready finds a current context, in which it makes the shader and
 * buffers on first use.
 */
#include "platform/widgets/CanvasRenderer.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Mask.h"
#include "platform/widgets/RectTransform.h"

namespace platform {
namespace {

// Positions arrive in pixels with the origin bottom-left, the same way up as GL clip space, so no
// flip is needed: x = 600 on an 800 pixel screen becomes 0.5.
constexpr const char* VERTEX_SHADER = R"(#version 300 es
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

// The output must match the blend function in Submit: red at alpha 0.5 leaves here as (0.5, 0, 0,
// 0.5).
constexpr const char* FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    fragColor = vec4(color.rgb * color.a, color.a);
}
)";

struct Walk {
    DrawList& list;
    float scale;
    double time;
};

// Draws an object's own graphics before its children, so children land on top. An early return
// drops the whole subtree, not just this object. A nested canvas is skipped because Draw builds
// each canvas from its own root; isRoot lets the starting canvas past that test.
void BuildObject(const SceneObject& object, Walk& walk, bool clipped, CanvasRect clip, float alpha, bool isRoot) {
    if (!object.ActiveSelf() || (!isRoot && object.GetComponent<Canvas>())) return;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A disabled group leaves the inherited
    // alpha as it is.
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->Alpha();
    if (alpha <= 0.f) return;
    const RectTransform* rect = RectOf(object);
    if (!rect) return;
    const CanvasRect area = rect->Rect();
    const Mask* mask = object.GetComponent<Mask>();
    const bool masking = mask && mask->Enabled();
    // Set again for each object, since an earlier sibling's subtree may have left its own clip in
    // the list. A mask's own graphics are drawn under the inherited clip, not under the mask.
    walk.list.SetClip(clipped, clip);
    if (!masking || mask->ShowGraphic())
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->Enabled()) graphic->Populate(walk.list, {area, walk.scale, alpha, walk.time});
    if (masking) {
        // Rounds outward to whole pixels, so a partly covered edge pixel stays visible: at scale
        // 1.5, edges 10.3 and 20.1 become 15 and 31.
        const CanvasRect pixels{glm::floor(area.min * walk.scale), glm::ceil(area.max * walk.scale)};
        clip = clipped ? clip.Intersect(pixels) : pixels;
        clipped = true;
        // Intersect never returns a negative size, so masks that do not overlap end here with zero
        // width or height and the children are not visited.
        if (clip.Width() <= 0.f || clip.Height() <= 0.f) return;
    }
    for (const SceneObject* child : object.Children()) BuildObject(*child, walk, clipped, clip, alpha, false);
}

GLuint CompileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
        Log::Error(std::string("Widgets: shader does not compile: ") + message);
    }
    return shader;
}

}  // namespace

struct CanvasRenderer::Gpu {
    EGLContext context = EGL_NO_CONTEXT;
    GLuint program = 0, vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLint screenUniform = -1, textureUniform = -1;

    // GL names belong to one context; a new context needs new ones.
    bool Ready() {
        // Without a context no GL call may be made, so the caller skips drawing. The GL objects
        // are built once per context and reused while that context stays current.
        const EGLContext current = eglGetCurrentContext();
        if (current == EGL_NO_CONTEXT) return false;
        if (current == context) return program != 0;
        context = current;
        program = glCreateProgram();
        const GLuint vertex = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
        const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        screenUniform = glGetUniformLocation(program, "uScreen");
        textureUniform = glGetUniformLocation(program, "uTexture");
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // The index buffer binding is stored in the vertex array, so Submit gets it back by
        // binding vao alone. The GL_ARRAY_BUFFER binding is not stored there and has to be bound
        // again before an upload.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(WidgetVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WidgetVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WidgetVertex, uv)));
        glEnableVertexAttribArray(2);
        // Normalised, so the packed bytes 0 to 255 reach the shader as 0 to 1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(WidgetVertex, color)));
        glBindVertexArray(0);
        return true;
    }
};

CanvasRenderer::CanvasRenderer(World&) : gpu_(std::make_unique<Gpu>()) {}

CanvasRenderer::~CanvasRenderer() {
    // Only free GL names in the context that made them.
    if (gpu_->program != 0 && eglGetCurrentContext() == gpu_->context) {
        glDeleteProgram(gpu_->program);
        glDeleteVertexArrays(1, &gpu_->vao);
        glDeleteBuffers(1, &gpu_->vertexBuffer);
        glDeleteBuffers(1, &gpu_->indexBuffer);
    }
}

void CanvasRenderer::Build(const Canvas& canvas, DrawList& list, double time) {
    Walk walk{list, canvas.ScaleFactor(), time};
    BuildObject(canvas.Owner(), walk, false, {}, 1.f, true);
}

void CanvasRenderer::Draw(World& world, IVec2 drawableSize) {
    CanvasInput& input = world.GetService<CanvasInput>();
    // Gives input the same size that the layout below uses, so hits are tested against what is
    // drawn.
    input.SetDrawableSize(drawableSize);
    list_.Clear();
    for (Canvas* canvas : input.SortedCanvases()) {
        canvas->UpdateLayout(drawableSize);
        Build(*canvas, list_, world.GetTime().unscaledTime);
    }
    // The list is complete by now, so LastFrame holds this frame's triangles even when nothing is
    // submitted.
    if (!list_.Batches().empty() && gpu_->Ready()) Submit(drawableSize);
}

void CanvasRenderer::Submit(IVec2 drawableSize) {
    // These three switches are put back at the end as they were found. Depth writes end up on and
    // the scissor test off, whatever they were before.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gpu_->program);
    glUniform2f(gpu_->screenUniform, static_cast<float>(drawableSize.x), static_cast<float>(drawableSize.y));
    glUniform1i(gpu_->textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gpu_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.Vertices().size() * sizeof(WidgetVertex)), list_.Vertices().data(),
                 GL_STREAM_DRAW);
    // Goes to the buffer remembered by the vertex array bound above, so that binding has to come
    // first.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.Indices().size() * sizeof(std::uint32_t)), list_.Indices().data(),
                 GL_STREAM_DRAW);
    // Sampling white leaves the vertex colour unchanged, so batches without a texture use the same
    // shader.
    const unsigned white = Texture::White()->GlName();
    for (const WidgetBatch& batch : list_.Batches()) {
        if (batch.indexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->GlName() : white);
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The scissor box counts from the bottom left as the clip does, so the corner passes
            // straight through. The size is held at zero or more because GL rejects a negative
            // one.
            const IVec2 min(glm::floor(batch.clip.min)), max(glm::ceil(batch.clip.max));
            glScissor(min.x, min.y, std::max(0, max.x - min.x), std::max(0, max.y - min.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The last argument is a byte offset into the index buffer: firstIndex 6 starts at byte
        // 24. Indices count from the start of the shared vertex buffer, so no per-batch base is
        // needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace platform
