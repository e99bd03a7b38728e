#pragma once

#include "engine/content/json_fields.h"
#include "engine/render/material.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace sky {

class Mesh;
class Texture;

// Builds the meshes, materials and textures that scene data describes. Each texture file is
// opened once however many materials name it; paths are relative to the asset folder. Meshes
// described alike are built once, and a material given a "name" can be named again later
// (the name alone, as a string, in place of the material) to share it, so that repeats of a
// part draw together.
class RenderAssetReader {
public:
    explicit RenderAssetReader(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}

    std::shared_ptr<const Mesh> mesh(JsonFields& fields);
    std::shared_ptr<Material> material(JsonFields& fields);
    // A string names a material read before; an object describes a new one.
    std::shared_ptr<Material> material(const JsonFields::Json& value, std::string where);
    std::shared_ptr<const Texture> texture(const std::string& path, const JsonFields& at);
    static std::optional<BlendMode> blendMode(JsonFields& fields, std::string_view key);

private:
    std::shared_ptr<const Mesh> vertexMesh(JsonFields& fields);
    std::shared_ptr<const Mesh> triangleMesh(JsonFields& fields, Color colour);
    void readTextureSlot(Material& material, const std::string& slot, const JsonFields::Json& value,
                         const JsonFields& at);

    std::filesystem::path m_root;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> m_textures;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> m_meshes; // by description
    std::map<std::string, std::shared_ptr<Material>, std::less<>> m_namedMaterials;
};

} // namespace sky
