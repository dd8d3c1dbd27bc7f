/*
 * Builds GL programs from stored source text on demand and keeps shaders in a registry by name.
 * Constructing a shader makes no GL call; Use compiles and links when the program's generation
 * differs from the current one, then makes it current. Uniform answers from a cache tied to that
 * program, so Use has to succeed first in each generation, or every lookup gives -1.
 */
#include "platform/render/Shader.h"

#include <map>

#include "platform/base/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/GlPrivate.h"
#include "platform/render/VertexLayout.h"

namespace platform {

namespace {

// The builtin shaders are made on the first call, so Find and Register both work on a filled map
// whichever runs first.
std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> shaders = builtin::MakeShaders();
    return shaders;
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // A reported length of 0 still gets a one-character buffer.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, name) : 0;
    // Zero here means either stage failed, as the fragment stage is skipped after a vertex
    // failure. glDeleteShader ignores 0, so one branch serves both cases.
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    const std::pair<vertex::Slot, const char*> slots[] = {{vertex::POSITION, "a_Position"}, {vertex::NORMAL, "a_Normal"},
                                                          {vertex::TANGENT, "a_Tangent"},   {vertex::COLOR, "a_Color"},
                                                          {vertex::UV0, "a_Uv0"},           {vertex::UV1, "a_Uv1"}};
    // Bindings only take effect at the next link, so they must come before it. Fixed slots let one
    // vertex array serve different programs.
    for (const auto& [slot, attribute] : slots) glBindAttribLocation(program, slot, attribute);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; they go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("Shader " + name + " does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, int renderQueue, BlendMode blend)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      renderQueue_(renderQueue),
      blend_(blend) {}

Shader::~Shader() {
    // A new context can hand out the same numbers again, so a program from an earlier generation
    // must not be deleted by its number.
    if (gl::Name{program_, generation_}.Valid()) glDeleteProgram(program_);
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    const auto& shaders = Registry();
    const auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    // A shader already registered under this name is replaced, though holders of the old pointer
    // keep it alive.
    if (shader) Registry()[shader->Name()] = std::move(shader);
}

bool Shader::Use() const {
    if (!gl::HasContext()) return false;
    if (generation_ != gl::Generation()) {
        program_ = Link(vertexSource_, fragmentSource_, name_);
        // Recorded even when linking failed, so a broken shader is tried and logged once a
        // generation, not at every draw.
        generation_ = gl::Generation();
        failed_ = program_ == 0;
        // Locations belong to one linked program and may differ after a rebuild.
        locations_.clear();
    }
    if (failed_) return false;
    glUseProgram(program_);
    return true;
}

int Shader::Uniform(const std::string& name) const {
    if (failed_ || generation_ != gl::Generation()) return -1;
    const auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, name.c_str());
    // Caches -1 for absent names too, sparing repeated queries to GL.
    locations_.emplace(name, location);
    return location;
}

}  // namespace platform
