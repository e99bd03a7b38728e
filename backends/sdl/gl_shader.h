#pragma once

#include <string>
#include <string_view>

namespace sky {

// One linked GLSL program. Sources leave out the version line: it is added here, so the same
// text can be built as GLSL 330 core on the desktop and GLSL ES 300 elsewhere.
class GlShader {
public:
    GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    const std::string& name() const { return m_name; }
    bool valid() const { return m_program != 0; }
    unsigned program() const { return m_program; }
    int uniform(const char* uniformName) const; // -1 when the program does not use it
    // Binds a sampler uniform to a texture unit, once.
    void bindSampler(const char* samplerName, int unit) const;
    void use() const;

private:
    std::string m_name;
    unsigned m_program = 0;
};

} // namespace sky
