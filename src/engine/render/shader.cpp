/*
 * Holds the fixed table of shaders and looks them up by name or kind with a linear search. The
 * table is static, so returned references and pointers stay valid while the program runs. A failed
 * tryFind gives null, while find and ofKind raise a content error.
 */
#include "engine/render/shader.h"

#include "core/log.h"

#include <array>

namespace sky {

namespace {

const std::array<Shader, 3>& shaders() {
    // Built once, on the first call, so a lookup made during another file's static initialisation
    // still finds it ready.
    static const std::array<Shader, 3> all{
        Shader("Customizado/Toon Bump Specular", ShaderKind::ToonBumpSpecular,
               {{"_Shininess", 0.5f}, {"_BumpStrength", 1.0f}},
               {{"_Color", {1.0f, 1.0f, 1.0f, 1.0f}},
                {"_SpecColor", {1.0f, 1.0f, 1.0f, 1.0f}},
                {"_ShadowColor", {0.0f, 0.0f, 0.0f, 0.5f}}}),
        Shader("Customizado/BG_Unlit_texture_color", ShaderKind::UnlitTextureColour, {},
               {{"_Color", {1.0f, 1.0f, 1.0f, 1.0f}}}),
        Shader("Skylorn/Projected Shadow", ShaderKind::ProjectedShadow, {},
               {{"_ShadowColor", {0.0f, 0.0f, 0.0f, 0.5f}}}),
    };
    return all;
}

} // namespace

Shader::Shader(std::string name, ShaderKind kind, std::vector<FloatDefault> floats,
               std::vector<ColourDefault> colours)
    : m_name(std::move(name)), m_kind(kind), m_floats(std::move(floats)),
      m_colours(std::move(colours)) {}

const Shader* Shader::tryFind(std::string_view name) {
    for (const Shader& shader : shaders()) {
        // The match is exact, including case and the prefix before the slash.
        if (shader.name() == name) {
            return &shader;
        }
    }
    return nullptr;
}

const Shader& Shader::find(std::string_view name) {
    if (const Shader* shader = tryFind(name)) {
        return *shader;
    }
    // contentError must not return, as no value follows it.
    contentError("shader \"" + std::string(name) + "\" does not exist");
}

const Shader& Shader::ofKind(ShaderKind kind) {
    for (const Shader& shader : shaders()) {
        if (shader.kind() == kind) {
            return shader;
        }
    }
    contentError("no shader of the asked kind");
}

} // namespace sky
