#pragma once

#include <string>
#include <string_view>

namespace sky {

class GlProgramCache;

// One linked GLSL program. Sources leave out the version line: it is added here, so the same
// text can be built as GLSL 330 core on the desktop and GLSL ES 300 elsewhere.
class GlShader {
public:
    // With a cache, the program comes from it when it holds one for these sources, and goes
    // into it when compiled.
    GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
             const GlProgramCache* cache = nullptr);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    const std::string& name() const { return m_name; }
    bool valid() const { return m_program != 0; }
    bool fromCache() const { return m_fromCache; }
    unsigned program() const { return m_program; }
    int uniform(const char* uniformName) const; // -1 when the program does not use it
    // Binds a sampler uniform to a texture unit, once.
    void bindSampler(const char* samplerName, int unit) const;
    void use() const;

private:
    std::string m_name;
    unsigned m_program = 0;
    bool m_fromCache = false;
};

} // namespace sky
