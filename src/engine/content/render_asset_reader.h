#pragma once

#include "engine/content/json_fields.h"
#include "engine/render/material.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sky {

class Mesh;
class Texture;

// Builds the meshes, materials and textures that scene data describes. Each texture file is
// opened once however many materials name it; paths are relative to the asset folder. Meshes
// described alike are built once, and a material given a "name" is shared by naming it
// elsewhere (the name alone, as a string, in place of the material), so that repeats of a
// part draw together.
class RenderAssetReader {
public:
    explicit RenderAssetReader(std::filesystem::path assetRoot) : m_root(std::move(assetRoot)) {}

    std::shared_ptr<const Mesh> mesh(JsonFields& fields);
    using NamedMaterials = std::map<std::string, std::shared_ptr<Material>, std::less<>>;

    std::shared_ptr<Material> material(JsonFields& fields);
    // Every material described with a name so far; filled as reading goes on, so a name may
    // be used before the material it names is read.
    std::shared_ptr<const NamedMaterials> namedMaterials() const { return m_namedMaterials; }
    // Notes a use of a name, which checkNames() requires to be described by then.
    void expectName(std::string name, std::string where);
    void checkNames();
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
    std::shared_ptr<NamedMaterials> m_namedMaterials = std::make_shared<NamedMaterials>();
    std::vector<std::pair<std::string, std::string>> m_expectedNames; // name, where used
};

} // namespace sky
