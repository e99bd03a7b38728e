#pragma once

#include "engine/content/json_fields.h"
#include "engine/render/material.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace sky {

class Mesh;
class Texture;

inline constexpr std::pair<std::string_view, BlendMode> kBlendModeNames[] = {
    {"Opaque", BlendMode::Opaque},
    {"AlphaBlend", BlendMode::AlphaBlend},
    {"Additive", BlendMode::Additive},
};

// Builds the meshes, materials and textures that scene data describes. Each texture file is
// opened once however many materials name it; paths are relative to the asset folder.
//
// A mesh object: "kind", "colour", and by kind: box "size" | roundedBox "size", "radius",
//   "segments" | sphere "radius", "segments", "rings" | cylinder, cone "radius", "height",
//   "segments" | capsule "radius", "height", "segments", "rings" | plane "size" [x, z],
//   "subdivisions" | triangles "positions" (corners in threes, normals per face) | vertices
//   "vertices" [{ "position", "normal", "uv", "colour" }], "indices".
// A material object: "shader" (by name), "name", "blendMode" (Opaque, AlphaBlend, Additive),
//   "colour" (sets _Color), "colours": { "_Param": colour }, "floats": { "_Param": number },
//   "textures": { "_MainTex": "textures/x.png" or { "file", "offset", "scale" } }.
class RenderAssetReader {
public:
    explicit RenderAssetReader(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}

    std::shared_ptr<const Mesh> mesh(JsonFields& fields);
    std::shared_ptr<Material> material(JsonFields& fields);
    std::shared_ptr<const Texture> texture(const std::string& path, const JsonFields& at);
    static std::optional<BlendMode> blendMode(JsonFields& fields, std::string_view key);

private:
    std::shared_ptr<const Mesh> vertexMesh(JsonFields& fields);
    std::shared_ptr<const Mesh> triangleMesh(JsonFields& fields, Color colour);
    void readTextureSlot(Material& material, const std::string& slot, const JsonFields::Json& value,
                         const JsonFields& at);

    std::filesystem::path m_root;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> m_textures;
};

} // namespace sky
