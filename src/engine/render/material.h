#pragma once

#include "core/types.h"
#include "engine/render/shader.h"
#include "platform/render/blend_mode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Texture;

// A shader with its named float, colour and texture parameters ("_Shininess", "_Color",
// "_MainTex", "_Bump", "_ShadowColor"). Shared by pointer between renderers: writing a
// parameter changes every renderer that holds the same material; a renderer that needs its
// own values takes a copy (MeshRenderer::material()).
class Material {
public:
    struct FloatParam {
        std::string name;
        float value;
    };
    struct ColourParam {
        std::string name;
        Color value;
    };
    struct TextureParam {
        std::string name;
        std::shared_ptr<const Texture> texture;
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
    };

    explicit Material(std::string_view shaderName); // content error when the shader is unknown
    explicit Material(const Shader& shader);
    static std::shared_ptr<Material> create(std::string_view shaderName);
    std::shared_ptr<Material> clone() const; // same values, new id

    std::uint64_t id() const { return m_id; }
    // Bumped on every write, so the device can skip re-uploading unchanged parameters.
    std::uint64_t version() const { return m_version; }
    std::string name;

    const Shader& shader() const { return *m_shader; }
    void setShader(std::string_view shaderName); // content error when unknown; values kept
    void setShader(const Shader& shader);
    BlendMode blendMode() const { return m_blend; }
    void setBlendMode(BlendMode mode);

    // Missing names read as the shader's default, else 0 / white / no texture.
    float getFloat(std::string_view param) const;
    void setFloat(std::string_view param, float value);
    bool hasFloat(std::string_view param) const;
    Color getColour(std::string_view param) const;
    void setColour(std::string_view param, Color value);
    bool hasColour(std::string_view param) const;
    std::shared_ptr<const Texture> getTexture(std::string_view slot) const;
    void setTexture(std::string_view slot, std::shared_ptr<const Texture> texture);
    Vec2 textureOffset(std::string_view slot) const;
    void setTextureOffset(std::string_view slot, Vec2 offset);
    Vec2 textureScale(std::string_view slot) const;
    void setTextureScale(std::string_view slot, Vec2 scale);

    // "_Color" and "_MainTex".
    Color colour() const { return getColour(kMainColour); }
    void setColour(Color value) { setColour(kMainColour, value); }
    std::shared_ptr<const Texture> mainTexture() const { return getTexture(kMainTexture); }
    void setMainTexture(std::shared_ptr<const Texture> texture);

    const std::vector<FloatParam>& floats() const { return m_floats; }
    const std::vector<ColourParam>& colours() const { return m_colours; }
    const std::vector<TextureParam>& textures() const { return m_textures; }

    static constexpr std::string_view kMainColour = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kBumpMap = "_Bump";
    static constexpr std::string_view kShininess = "_Shininess";
    static constexpr std::string_view kShadowColour = "_ShadowColor";

private:
    Material(const Material& other);
    void applyShaderDefaults();
    TextureParam& textureSlot(std::string_view slot);
    const TextureParam* findTexture(std::string_view slot) const;

    std::uint64_t m_id;
    std::uint64_t m_version = 0;
    const Shader* m_shader;
    BlendMode m_blend = BlendMode::Opaque;
    std::vector<FloatParam> m_floats;
    std::vector<ColourParam> m_colours;
    std::vector<TextureParam> m_textures;
};

} // namespace sky
