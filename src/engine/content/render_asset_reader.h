#pragma once

#include "engine/render/material.h"
#include "platform/json_fields.h"
#include "platform/render/texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace sky {

class Mesh;

inline constexpr std::pair<std::string_view, BlendMode> kBlendModeNames[] = {
    {"Opaque", BlendMode::Opaque},
    {"AlphaBlend", BlendMode::AlphaBlend},
    {"Additive", BlendMode::Additive},
};

inline constexpr std::pair<std::string_view, TextureWrap> kTextureWrapNames[] = {
    {"Repeat", TextureWrap::Repeat},
    {"Clamp", TextureWrap::Clamp},
};

// Builds the meshes, materials and textures that scene data describes. Each texture file is
// opened once however many materials name it; paths are relative to the asset folder. Meshes
// described alike are built once, and a material given a "name" is shared by giving that
// name, as a string, in place of a material anywhere in the same file or a later one, so
// that repeats of a part draw together.
//
// A mesh object: "kind", "colour", and by kind: box "size" | roundedBox "size", "radius",
//   "segments" | sphere "radius", "segments", "rings" | cylinder, cone "radius", "height",
//   "segments" | capsule "radius", "height", "segments", "rings" | plane "size" [x, z],
//   "subdivisions" | triangles "positions" (corners in threes, normals per face) | vertices
//   "vertices" [{ "position", "normal", "uv", "colour" }], "indices".
// A material object: "shader" (by name), "name", "blendMode" (Opaque, AlphaBlend, Additive),
//   "colour" (sets _Color), "colours": { "_Param": colour }, "floats": { "_Param": number },
//   "textures": { "_MainTex": "textures/x.png" or { "file", "offset", "scale", "wrap" } }.
// A texture repeats past its edges unless it is given as { "file", "wrap": "Clamp" }, as
// sprites and pictures that must not bleed their opposite edge are.
class RenderAssetReader {
public:
    // Without `keepPixels`, textures keep their sizes only (for a world that draws nothing).
    explicit RenderAssetReader(std::filesystem::path assetRoot, bool keepPixels = true)
        : m_root(std::move(assetRoot)), m_keepPixels(keepPixels) {}

    std::shared_ptr<const Mesh> mesh(JsonFields& fields);
    std::shared_ptr<Material> material(JsonFields& fields);
    // The material described with this name, or the one its description will fill in when
    // it comes later; `where` is the place of use, for checkNames().
    std::shared_ptr<Material> namedMaterial(const std::string& name, const std::string& where);
    // A content error for a name used but not described so far.
    void checkNames() const;
    std::shared_ptr<const Texture> texture(const std::string& path, const JsonFields& at,
                                           TextureWrap wrap = TextureWrap::Repeat);
    // A path, or an object with "file" and "wrap"; `what` names the value in messages.
    std::shared_ptr<const Texture> texture(const JsonFields::Json& value, const JsonFields& at,
                                           std::string_view what);
    static std::optional<BlendMode> blendMode(JsonFields& fields, std::string_view key);

private:
    std::shared_ptr<const Mesh> vertexMesh(JsonFields& fields);
    std::shared_ptr<const Mesh> triangleMesh(JsonFields& fields, Color colour);
    void readTextureSlot(Material& material, const std::string& slot, const JsonFields::Json& value,
                         const JsonFields& at);

    std::filesystem::path m_root;
    bool m_keepPixels = true;
    struct NamedMaterial {
        std::shared_ptr<Material> material;
        bool described = false;
        nlohmann::json description; // as first written, to accept identical repeats
        std::string firstUse;       // where it was named while not yet described
    };

    std::map<std::pair<std::string, TextureWrap>, std::shared_ptr<const Texture>> m_textures;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> m_meshes; // by description
    std::map<std::string, NamedMaterial, std::less<>> m_namedMaterials;
};

} // namespace sky
