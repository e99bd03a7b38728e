/*
 * Turns JSON descriptions into shared meshes, materials and textures. Three maps keep what has
 * been built for as long as the reader lives: meshes by the text of their description, textures by
 * path and wrap, and materials by name. A material hands its slots to readTextureSlot, which ends
 * in the texture cache. Names may be used before they are described, so checkNames has to run once
 * the descriptions are in. Mistakes in the data leave through fail or contentError with the place
 * that caused them.
 */
#include "engine/content/render_asset_reader.h"

#include "core/log.h"
#include "platform/content_path.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <cstdint>

namespace sky {

namespace {

// Smoother than any round mesh needs; more would only take memory (a rounded box has
// 6 × (2 × divisions + 2)² corners).
constexpr int kMaxMeshDivisions = 128;

// A missing key takes the fallback, and the limit holds for both: 128 passes, 129 is a content
// error. By the formula above, a rounded box with the default 3 segments has 6 × 8² = 384 corners,
// and one at the limit 6 × 258² = 399,384.
int divisions(JsonFields& f, std::string_view key, int fallback) {
    const int count = f.integer(key).value_or(fallback);
    if (count > kMaxMeshDivisions) {
        f.fail("\"" + std::string(key) + "\" is " + std::to_string(count) + ", more than " +
               std::to_string(kMaxMeshDivisions));
    }
    return count;
}

} // namespace

// The key is the text of the whole object, so a box that spells out the default size of 1 is built
// apart from one that leaves it out. A hit returns before any field is read, since the first copy
// has already passed the checks below.
std::shared_ptr<const Mesh> RenderAssetReader::mesh(JsonFields& f) {
    std::string description = f.json().dump();
    if (const auto found = m_meshes.find(description); found != m_meshes.end()) {
        return found->second;
    }
    const std::optional<std::string> kind = f.string("kind");
    if (!kind) {
        f.fail("a mesh needs a \"kind\"");
    }
    const Color colour = f.colour("colour").value_or(Color{});
    std::shared_ptr<const Mesh> built;
    if (*kind == "box") {
        built = Mesh::box(f.vec3("size").value_or(Vec3(1.0f)), colour);
    } else if (*kind == "roundedBox") {
        const Vec3 size = f.vec3("size").value_or(Vec3(1.0f));
        built = Mesh::roundedBox(size, f.number("radius").value_or(0.1f),
                                 divisions(f, "segments", 3), colour);
    } else if (*kind == "sphere") {
        const float radius = f.number("radius").value_or(0.5f);
        built =
            Mesh::sphere(radius, divisions(f, "segments", 16), divisions(f, "rings", 12), colour);
    } else if (*kind == "cylinder" || *kind == "cone") {
        const float radius = f.number("radius").value_or(0.5f);
        const float height = f.number("height").value_or(1.0f);
        const int segments = divisions(f, "segments", 16);
        built = *kind == "cylinder" ? Mesh::cylinder(radius, height, segments, colour)
                                    : Mesh::cone(radius, height, segments, colour);
    } else if (*kind == "capsule") {
        const float radius = f.number("radius").value_or(0.5f);
        const float height = f.number("height").value_or(2.0f);
        built = Mesh::capsule(radius, height, divisions(f, "segments", 16),
                              divisions(f, "rings", 8), colour);
    } else if (*kind == "plane") {
        built = Mesh::plane(f.vec2("size").value_or(Vec2(1.0f)), divisions(f, "subdivisions", 1),
                            colour);
    } else if (*kind == "triangles") {
        built = triangleMesh(f, colour);
    } else if (*kind == "vertices") {
        built = vertexMesh(f);
    } else {
        f.fail("unknown mesh kind \"" + *kind +
               "\" (box, roundedBox, sphere, cylinder, capsule, cone, plane, triangles, "
               "vertices)");
    }
    f.finish();
    // Stored last, so a description that fails part-way leaves nothing in the cache.
    m_meshes.emplace(std::move(description), built);
    return built;
}

std::shared_ptr<const Mesh> RenderAssetReader::triangleMesh(JsonFields& f, Color colour) {
    const JsonFields::Json* corners = f.raw("positions");
    // The tests run left to right, so the size is asked of an array only. Six corners make two
    // triangles; seven are an error, as the last would belong to none.
    if (!corners || !corners->is_array() || corners->empty() || corners->size() % 3 != 0) {
        f.fail("a triangles mesh needs \"positions\", a list of corners in threes");
    }
    std::vector<Vec3> positions;
    for (const JsonFields::Json& corner : *corners) {
        positions.push_back(f.asVec3(corner, "positions"));
    }
    return Mesh::fromTriangles(positions, colour);
}

std::shared_ptr<const Mesh> RenderAssetReader::vertexMesh(JsonFields& f) {
    std::vector<Vertex> vertices;
    for (JsonFields& v : f.objects("vertices")) {
        Vertex vertex;
        vertex.position = v.vec3("position").value_or(vertex.position);
        vertex.normal = v.vec3("normal").value_or(vertex.normal);
        vertex.uv = v.vec2("uv").value_or(vertex.uv);
        vertex.colour = v.colour("colour").value_or(vertex.colour);
        v.finish();
        vertices.push_back(vertex);
    }
    const JsonFields::Json* indexList = f.raw("indices");
    if (vertices.empty() || !indexList || !indexList->is_array() || indexList->empty()) {
        f.fail("a vertices mesh needs \"vertices\" and \"indices\"");
    }
    std::vector<std::uint32_t> indices;
    for (const JsonFields::Json& i : *indexList) {
        // A negative number or one with a fraction is not unsigned to the JSON library and stops
        // here. The value is compared as 64 bits before it is narrowed, because 4294967296 cut to
        // 32 bits would become index 0.
        if (!i.is_number_unsigned() || i.get<std::uint64_t>() > UINT32_MAX) {
            f.fail("\"indices\" must be whole numbers from 0, not " + i.dump());
        }
        indices.push_back(i.get<std::uint32_t>());
    }
    return Mesh::fromVertices(std::move(vertices), indices); // checks the indices
}

std::shared_ptr<Material> RenderAssetReader::material(JsonFields& f) {
    const std::optional<std::string> shaderName = f.string("shader");
    if (!shaderName) {
        f.fail("a material needs a \"shader\"");
    }
    const Shader* shader = Shader::tryFind(*shaderName);
    if (!shader) {
        f.fail("unknown shader \"" + *shaderName + "\"");
    }
    const std::string materialName = f.string("name").value_or("");
    std::shared_ptr<Material> built;
    if (materialName.empty()) {
        built = std::make_shared<Material>(*shader);
    } else {
        // Makes an empty entry for a new name, or finds the one that an earlier use or description
        // left.
        NamedMaterial& named = m_namedMaterials[materialName];
        if (named.described) {
            // Generated content may repeat a shared material's whole description; only a
            // different one under the same name is a mistake.
            if (named.description != f.json()) {
                f.fail("material \"" + materialName +
                       "\" is described twice, differently; give the name alone, as a string, "
                       "to share it");
            }
            return named.material;
        }
        named.description = f.json();
        // Whoever used the name early holds this very pointer, so the material is changed in
        // place; a new one would leave them with the unfilled one.
        if (named.material) {
            named.material->setShader(*shader); // named before: those uses get this one
        } else {
            named.material = std::make_shared<Material>(*shader);
        }
        named.described = true;
        built = named.material;
    }
    built->name = materialName;
    if (const auto blend = blendMode(f, "blendMode")) {
        built->setBlendMode(*blend);
    }
    if (const auto colour = f.colour("colour")) {
        built->setColour(*colour);
    }
    if (const JsonFields::Json* colours = f.raw("colours")) {
        JsonFields params(*colours, f.where() + ", colours");
        // The names come from the object being walked, so each key is present and the optional can
        // be dereferenced. This runs after "colour", so an entry for _Color here replaces it.
        for (const auto& [name, value] : colours->items()) {
            built->setColour(name, *params.colour(name));
        }
    }
    if (const JsonFields::Json* floats = f.raw("floats")) {
        JsonFields params(*floats, f.where() + ", floats");
        for (const auto& [name, value] : floats->items()) {
            built->setFloat(name, *params.number(name));
        }
    }
    if (const JsonFields::Json* textures = f.raw("textures")) {
        const JsonFields slots(*textures, f.where() + ", textures");
        for (const auto& [slot, value] : textures->items()) {
            readTextureSlot(*built, slot, value, slots);
        }
    }
    f.finish();
    return built;
}

std::shared_ptr<Material> RenderAssetReader::namedMaterial(const std::string& name,
                                                           const std::string& where) {
    NamedMaterial& named = m_namedMaterials[name];
    if (!named.material) {
        // Filled in by the description when it comes; any shader serves until then.
        named.material =
            std::make_shared<Material>(Shader::find("Customizado/BG_Unlit_texture_color"));
        // Noted by the use that creates the material, so checkNames can point to the first place.
        // Once a description has made the material, no place is needed.
        named.firstUse = where;
    }
    return named.material;
}

// TemplateLoader calls this after each file, so a description may follow its use within a file but
// cannot wait for a later file. Names are walked in sorted order and the first undescribed one is
// reported.
void RenderAssetReader::checkNames() const {
    for (const auto& [name, named] : m_namedMaterials) {
        if (!named.described) {
            contentError(named.firstUse + ": no material is described with the name \"" + name +
                         "\"");
        }
    }
}

void RenderAssetReader::readTextureSlot(Material& material, const std::string& slot,
                                        const JsonFields::Json& value, const JsonFields& at) {
    // The short form repeats past the edges and leaves the slot's offset and scale alone; the
    // object form sets both, to (0, 0) and (1, 1) when they are not given.
    if (value.is_string()) {
        material.setTexture(slot, texture(value.get<std::string>(), at));
        return;
    }
    JsonFields f(value, at.where() + ", " + slot);
    const std::optional<std::string> file = f.string("file");
    if (!file) {
        f.fail("a texture needs a \"file\"");
    }
    material.setTexture(
        slot, texture(*file, f, f.choice("wrap", kTextureWrapNames).value_or(TextureWrap::Repeat)));
    material.setTextureOffset(slot, f.vec2("offset").value_or(Vec2(0.0f)));
    material.setTextureScale(slot, f.vec2("scale").value_or(Vec2(1.0f)));
    f.finish();
}

std::optional<BlendMode> RenderAssetReader::blendMode(JsonFields& f, std::string_view key) {
    return f.choice(key, kBlendModeNames);
}

std::shared_ptr<const Texture> RenderAssetReader::texture(const std::string& path,
                                                          const JsonFields& at, TextureWrap wrap) {
    // The wrap is part of the key, so one file used with both Repeat and Clamp is loaded twice, as
    // two textures.
    if (const auto found = m_textures.find({path, wrap}); found != m_textures.end()) {
        return found->second;
    }
    // Told with the place that names the file: where the path leads, or what the decoder found.
    std::shared_ptr<const Texture> loaded;
    // The error is caught only to raise it again through at, which adds the place. That leaves the
    // method, so a texture that did not load is never stored.
    if (const auto problem = catchContentError([&] {
            loaded = Texture::fromFile(contentFile(m_root, path, "texture"), wrap, m_keepPixels);
        })) {
        at.fail(*problem);
    }
    return m_textures.emplace(std::pair(path, wrap), std::move(loaded)).first->second;
}

std::shared_ptr<const Texture> RenderAssetReader::texture(const JsonFields::Json& value,
                                                          const JsonFields& at,
                                                          std::string_view what) {
    if (value.is_string()) {
        return texture(value.get<std::string>(), at);
    }
    if (!value.is_object()) {
        at.fail("\"" + std::string(what) +
                "\" is neither a texture path nor an object with \"file\": " + value.dump());
    }
    JsonFields f(value, at.where() + ", " + std::string(what));
    const std::optional<std::string> file = f.string("file");
    if (!file) {
        f.fail("a texture is a path or an object with \"file\"");
    }
    const TextureWrap wrap = f.choice("wrap", kTextureWrapNames).value_or(TextureWrap::Repeat);
    // Finished before the load, so the object's own mistakes are reported ahead of a missing file.
    f.finish();
    return texture(*file, f, wrap);
}

} // namespace sky
