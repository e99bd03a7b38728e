#pragma once

#include "core/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace sky {

// What the device draws a material with. The game's content names the first two; the
// projected-shadow kit uses the third.
enum class ShaderKind {
    ToonBumpSpecular,   // "Customizado/Toon Bump Specular": lit toon bands, normal map, specular
    UnlitTextureColour, // "Customizado/BG_Unlit_texture_color": texture × colour, no light
    ProjectedShadow,    // "Skylorn/Projected Shadow": flat "_ShadowColor", alpha blended
};

// A shader known by name, with the parameter defaults a new material starts from.
class Shader {
public:
    struct FloatDefault {
        std::string name;
        float value;
    };
    struct ColourDefault {
        std::string name;
        Color value;
    };

    static const Shader& find(std::string_view name); // content error when unknown
    static const Shader* tryFind(std::string_view name);
    static const Shader& ofKind(ShaderKind kind);

    const std::string& name() const { return m_name; }
    ShaderKind kind() const { return m_kind; }
    bool lit() const { return m_kind == ShaderKind::ToonBumpSpecular; }
    const std::vector<FloatDefault>& floatDefaults() const { return m_floats; }
    const std::vector<ColourDefault>& colourDefaults() const { return m_colours; }

    Shader(std::string name, ShaderKind kind, std::vector<FloatDefault> floats,
           std::vector<ColourDefault> colours);

private:
    std::string m_name;
    ShaderKind m_kind;
    std::vector<FloatDefault> m_floats;
    std::vector<ColourDefault> m_colours;
};

} // namespace sky
