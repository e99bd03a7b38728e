/*
 * Stores shader parameters in small vectors searched linearly by name. The shader's defaults are
 * copied in at construction and on a shader change, so getters look only at the material's own
 * entries. Setters overwrite or append an entry and then raise the version, while the id stays
 * fixed for the object's life. A texture, its offset and its scale share one entry per slot.
 */
#include "engine/render/material.h"

#include "platform/render/texture.h"

#include <atomic>

namespace sky {

namespace {

// The counter is atomic, so materials created on different threads still get distinct ids.
std::uint64_t nextMaterialId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The result points into the vector, so it holds only until an entry is added to that vector.
template <class Param> Param* findParam(std::vector<Param>& params, std::string_view param) {
    for (Param& p : params) {
        if (p.name == param) {
            return &p;
        }
    }
    return nullptr;
}

template <class Param>
const Param* findParam(const std::vector<Param>& params, std::string_view param) {
    for (const Param& p : params) {
        if (p.name == param) {
            return &p;
        }
    }
    return nullptr;
}

} // namespace

Material::Material(std::string_view shaderName) : Material(Shader::find(shaderName)) {}

// Only the shader's address is kept, so the shader must outlive the material. The blend mode is
// chosen from the shader kind here alone; setShader leaves it as it was.
Material::Material(const Shader& shader) : m_id(nextMaterialId()), m_shader(&shader) {
    applyShaderDefaults();
    if (shader.kind() == ShaderKind::ProjectedShadow) {
        m_blend = BlendMode::AlphaBlend;
    }
}

// The copy takes a fresh id and its version starts again at 0, so a version means something only
// together with its id. Textures are shared with the source, not duplicated.
Material::Material(const Material& other)
    : name(other.name), m_id(nextMaterialId()), m_shader(other.m_shader), m_blend(other.m_blend),
      m_floats(other.m_floats), m_colours(other.m_colours), m_textures(other.m_textures) {}

std::shared_ptr<Material> Material::create(std::string_view shaderName) {
    return std::make_shared<Material>(shaderName);
}

std::shared_ptr<Material> Material::clone() const {
    // The copy constructor is private, which std::make_shared could not reach, hence the plain
    // new.
    return std::shared_ptr<Material>(new Material(*this));
}

// Values already set survive a shader change; only names the material lacks are added.
void Material::applyShaderDefaults() {
    // Defaults filled in by an earlier shader count as set too: if it gave a parameter 0.1 and the
    // new shader's default is 0.5, the material keeps 0.1.
    for (const auto& d : m_shader->floatDefaults()) {
        if (!hasFloat(d.name)) {
            m_floats.push_back({d.name, d.value});
        }
    }
    for (const auto& d : m_shader->colourDefaults()) {
        if (!hasColour(d.name)) {
            m_colours.push_back({d.name, d.value});
        }
    }
}

void Material::setShader(std::string_view shaderName) {
    setShader(Shader::find(shaderName));
}

void Material::setShader(const Shader& shader) {
    // Setting the same shader again leaves the version alone, so it does not look like a change.
    if (m_shader == &shader) {
        return;
    }
    // Must come before applyShaderDefaults, which reads the defaults through m_shader.
    m_shader = &shader;
    applyShaderDefaults();
    ++m_version;
}

void Material::setBlendMode(BlendMode mode) {
    m_blend = mode;
    ++m_version;
}

float Material::getFloat(std::string_view param) const {
    const FloatParam* p = findParam(m_floats, param);
    return p ? p->value : 0.0f;
}

void Material::setFloat(std::string_view param, float value) {
    if (FloatParam* p = findParam(m_floats, param)) {
        p->value = value;
    } else {
        m_floats.push_back({std::string(param), value});
    }
    ++m_version;
}

bool Material::hasFloat(std::string_view param) const {
    return findParam(m_floats, param) != nullptr;
}

Color Material::getColour(std::string_view param) const {
    const ColourParam* p = findParam(m_colours, param);
    return p ? p->value : Color{};
}

void Material::setColour(std::string_view param, Color value) {
    if (ColourParam* p = findParam(m_colours, param)) {
        p->value = value;
    } else {
        m_colours.push_back({std::string(param), value});
    }
    ++m_version;
}

bool Material::hasColour(std::string_view param) const {
    return findParam(m_colours, param) != nullptr;
}

const Material::TextureParam* Material::findTexture(std::string_view slot) const {
    return findParam(m_textures, slot);
}

// Finds or adds the slot. A new one has no texture, offset 0 and scale 1, so offset and scale may
// be set before the texture. The reference is good only until another slot is added.
Material::TextureParam& Material::textureSlot(std::string_view slot) {
    if (TextureParam* p = findParam(m_textures, slot)) {
        return *p;
    }
    m_textures.push_back({std::string(slot), nullptr});
    return m_textures.back();
}

std::shared_ptr<const Texture> Material::getTexture(std::string_view slot) const {
    const TextureParam* p = findTexture(slot);
    return p ? p->texture : nullptr;
}

void Material::setTexture(std::string_view slot, std::shared_ptr<const Texture> texture) {
    textureSlot(slot).texture = std::move(texture);
    ++m_version;
}

void Material::setMainTexture(std::shared_ptr<const Texture> texture) {
    setTexture(kMainTexture, std::move(texture));
}

Vec2 Material::textureOffset(std::string_view slot) const {
    const TextureParam* p = findTexture(slot);
    return p ? p->offset : Vec2{0.0f};
}

void Material::setTextureOffset(std::string_view slot, Vec2 offset) {
    textureSlot(slot).offset = offset;
    ++m_version;
}

Vec2 Material::textureScale(std::string_view slot) const {
    const TextureParam* p = findTexture(slot);
    return p ? p->scale : Vec2{1.0f};
}

void Material::setTextureScale(std::string_view slot, Vec2 scale) {
    textureSlot(slot).scale = scale;
    ++m_version;
}

} // namespace sky
