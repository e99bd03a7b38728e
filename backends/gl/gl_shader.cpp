/*
 * Builds one GLSL program from a vertex and a fragment source, or takes it ready linked from the
 * program cache. The constructor does all the work: it hashes the sources, tries the cache, and
 * otherwise compiles, links and stores the result. Any failure is logged and leaves the program
 * name at 0, which is what valid() tests.
 */
#include "gl/gl_shader.h"

#include "core/log.h"
#include "gl/gl_program_cache.h"

#include "gl/gl_api.h"

#include <algorithm>
#include <vector>

namespace sky {

namespace {

// The same sources build as GLSL 3.30 and as WebGL 2's GLSL ES 3.00.
#ifdef __EMSCRIPTEN__
constexpr std::string_view kPrelude = "#version 300 es\n"
                                      "precision highp float;\n"
                                      "precision highp int;\n"
                                      "precision highp sampler2D;\n";
#else
constexpr std::string_view kPrelude = "#version 330 core\n"
                                      "precision highp float;\n";
#endif

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one zeroed byte, so an empty log still reads as an empty string.
    std::vector<char> text(std::size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(std::size_t(std::max(length, 1)));
    glGetProgramInfoLog(program, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

GLuint compile(const std::string& name, GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    // The prelude goes first because the version line must precede all other code. Lengths are
    // passed since a string_view need not end in a zero.
    const char* parts[] = {kPrelude.data(), source.data()};
    const GLint lengths[] = {GLint(kPrelude.size()), GLint(source.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logError("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + shaderLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlShader::GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
                   const GlProgramCache* cache)
    : m_name(std::move(name)) {
    // The prelude is hashed too, so changing it does not bring back a program built with the old
    // one.
    const std::uint64_t hash = sourceHash({kPrelude, vertexSource, fragmentSource});
    if (cache && (m_program = cache->load(hash)) != 0) {
        m_fromCache = true;
        return;
    }
    const GLuint vertex = compile(m_name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even when the vertex stage has failed, so that one run logs the errors of both.
    const GLuint fragment = compile(m_name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex && fragment) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        if (cache) {
            // The hint takes effect at the next link, so it has to be set before glLinkProgram.
            glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        }
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            m_program = program;
            if (cache) {
                cache->store(hash, program);
            }
        } else {
            logError("shader " + m_name + " does not link: " + programLog(program));
            glDeleteProgram(program);
        }
    }
    // Runs on success and failure alike. GL ignores the name 0, and a shader still attached to a
    // program lives on until that program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

GlShader::~GlShader() {
    glDeleteProgram(m_program);
}

int GlShader::uniform(const char* uniformName) const {
    return m_program ? glGetUniformLocation(m_program, uniformName) : -1;
}

void GlShader::bindSampler(const char* samplerName, int unit) const {
    // glUniform1i writes to the program in use, so this one is made current first, and it stays
    // current afterwards.
    use();
    glUniform1i(uniform(samplerName), unit);
}

void GlShader::use() const {
    glUseProgram(m_program);
}

} // namespace sky
