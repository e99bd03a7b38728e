/*
 * Converts JSON field values into the C++ types that components hold, and turns such values back
 * into text for the listing. In each codec type() describes the accepted form, read() fetches and
 * checks the value under a key, and text() shows a value. An absent key reads as nullopt, which is
 * distinct from a present but empty value, while a bad value is reported through JsonFields::fail
 * with the place it was found. Simple kinds lean on JsonFields for their checks; textures, meshes,
 * materials, clips and sounds are resolved through the ContentContext, and the list codecs apply
 * the same steps to each element.
 */
#include "engine/content/field_codec.h"

#include "core/log.h"
#include "core/number_text.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_library.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/content/render_asset_reader.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "platform/render/texture.h"

#include <array>
#include <climits>
#include <cstdint>

namespace sky {

namespace {

// Joins the texts of count elements, taken by index so that vectors, Vec2, Vec3 and colour
// channels can all use it. Three elements "1", "2" and "3" give "[1, 2, 3]", and a count of 0
// gives "[]". The callback must return a std::string, since the separator before it is a bare
// character pointer.
template <class Each> std::string list(std::size_t count, Each each) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i) {
        out += (i == 0 ? "" : ", ") + each(i);
    }
    return out + "]";
}

} // namespace

void checkSound(const JsonFields& at, const ContentContext& c, std::string_view file) {
    // The lookup is made only for the content error it may raise, and its result is dropped. The
    // error is caught and raised again through the field's own JsonFields, so that the message
    // carries the place in the content that named the file.
    if (const auto problem = catchContentError([&] { c.sounds.file(file); })) {
        at.fail(*problem);
    }
}

std::string FieldCodec<bool>::type() const {
    return "bool";
}
std::optional<bool> FieldCodec<bool>::read(JsonFields& f, std::string_view key,
                                           const ContentContext&) const {
    return f.boolean(key);
}
std::string FieldCodec<bool>::text(const bool& value) const {
    return value ? "true" : "false";
}

std::string FieldCodec<int>::type() const {
    return "int";
}
std::optional<int> FieldCodec<int>::read(JsonFields& f, std::string_view key,
                                         const ContentContext&) const {
    return f.integer(key);
}
std::string FieldCodec<int>::text(const int& value) const {
    return std::to_string(value);
}

std::string FieldCodec<float>::type() const {
    return "float";
}
std::optional<float> FieldCodec<float>::read(JsonFields& f, std::string_view key,
                                             const ContentContext&) const {
    return f.number(key);
}
std::string FieldCodec<float>::text(const float& value) const {
    // std::to_string would print six decimals, listing 0.5 as 0.500000.
    return shortestText(value);
}

std::string FieldCodec<std::string>::type() const {
    return "string";
}
std::optional<std::string> FieldCodec<std::string>::read(JsonFields& f, std::string_view key,
                                                         const ContentContext&) const {
    return f.string(key);
}
std::string FieldCodec<std::string>::text(const std::string& value) const {
    // Dumping as JSON adds the quotes and escapes, so an empty string is still visible in the
    // listing as a pair of quotes.
    return JsonFields::Json(value).dump();
}

std::string SoundFileCodec::type() const {
    return "sound file";
}
std::optional<std::string> SoundFileCodec::read(JsonFields& f, std::string_view key,
                                                const ContentContext& c) const {
    const std::optional<std::string> file = f.string(key);
    // An empty name is a valid way to name no sound, so it skips the check and is returned as it
    // is. An absent key is also skipped but stays nullopt.
    if (file && !file->empty()) {
        checkSound(f, c, *file);
    }
    return file;
}
std::string SoundFileCodec::text(const std::string& value) const {
    return JsonFields::Json(value).dump();
}

std::string FieldCodec<Vec2>::type() const {
    return "[x, y]";
}
std::optional<Vec2> FieldCodec<Vec2>::read(JsonFields& f, std::string_view key,
                                           const ContentContext&) const {
    return f.vec2(key);
}
std::string FieldCodec<Vec2>::text(const Vec2& value) const {
    return list(2, [&](std::size_t i) { return shortestText(value[int(i)]); });
}

std::string FieldCodec<Vec3>::type() const {
    return "[x, y, z]";
}
std::optional<Vec3> FieldCodec<Vec3>::read(JsonFields& f, std::string_view key,
                                           const ContentContext&) const {
    return f.vec3(key);
}
std::string FieldCodec<Vec3>::text(const Vec3& value) const {
    return list(3, [&](std::size_t i) { return shortestText(value[int(i)]); });
}

std::string FieldCodec<Color>::type() const {
    return "colour [r, g, b] or [r, g, b, a]";
}
std::optional<Color> FieldCodec<Color>::read(JsonFields& f, std::string_view key,
                                             const ContentContext&) const {
    return f.colour(key);
}
std::string FieldCodec<Color>::text(const Color& value) const {
    // The channels are copied into an array so that list can reach them by index. Four values are
    // listed even when the content gave three, so the alpha in use is visible.
    const std::array<float, 4> channels{value.r, value.g, value.b, value.a};
    return list(4, [&](std::size_t i) { return shortestText(channels[i]); });
}

std::string FieldCodec<std::vector<float>>::type() const {
    return "list of numbers";
}
std::optional<std::vector<float>>
FieldCodec<std::vector<float>>::read(JsonFields& f, std::string_view key,
                                     const ContentContext&) const {
    return f.numbers(key);
}
std::string FieldCodec<std::vector<float>>::text(const std::vector<float>& value) const {
    return list(value.size(), [&](std::size_t i) { return shortestText(value[i]); });
}

std::string FieldCodec<std::vector<int>>::type() const {
    return "list of whole numbers";
}
std::optional<std::vector<int>> FieldCodec<std::vector<int>>::read(JsonFields& f,
                                                                   std::string_view key,
                                                                   const ContentContext&) const {
    // The list is checked by hand because every element must also fit an int. An empty list is
    // valid and gives an empty vector.
    const JsonFields::Json* value = f.raw(key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        f.fail("\"" + std::string(key) + "\" must be a list of whole numbers, not " +
               value->dump());
    }
    std::vector<int> numbers;
    for (const JsonFields::Json& n : *value) {
        // Whole numbers from -2147483648 to 2147483647 pass; 2147483648 fails on range, and 2.0
        // fails because JSON stores it as a float. Unsigned values are compared as unsigned: read
        // as a signed 64-bit number, 18446744073709551615 would become -1 and slip through.
        const bool fits = n.is_number_integer() &&
                          (n.is_number_unsigned() ? n.get<std::uint64_t>() <= INT_MAX
                                                  : n.get<std::int64_t>() >= INT_MIN &&
                                                        n.get<std::int64_t>() <= INT_MAX);
        if (!fits) {
            f.fail("\"" + std::string(key) + "\" must be a list of whole numbers, not " +
                   value->dump());
        }
        // The range test above is what makes this narrowing lossless, so it must stay ahead of it.
        numbers.push_back(int(n.get<std::int64_t>()));
    }
    return numbers;
}
std::string FieldCodec<std::vector<int>>::text(const std::vector<int>& value) const {
    return list(value.size(), [&](std::size_t i) { return std::to_string(value[i]); });
}

std::string FieldCodec<std::vector<std::string>>::type() const {
    return "list of strings";
}
std::optional<std::vector<std::string>>
FieldCodec<std::vector<std::string>>::read(JsonFields& f, std::string_view key,
                                           const ContentContext&) const {
    return f.strings(key);
}
std::string
FieldCodec<std::vector<std::string>>::text(const std::vector<std::string>& value) const {
    return JsonFields::Json(value).dump();
}

std::string FieldCodec<std::shared_ptr<const Texture>>::type() const {
    return "texture path, or { \"file\", \"wrap\" }";
}
std::optional<std::shared_ptr<const Texture>>
FieldCodec<std::shared_ptr<const Texture>>::read(JsonFields& f, std::string_view key,
                                                 const ContentContext& c) const {
    // The raw value is passed on because a texture may be written as a path or as an object, and
    // the asset reader tells them apart. The key goes along so that errors can name the field.
    const JsonFields::Json* value = f.raw(key);
    return value ? std::optional(c.assets.texture(*value, f, key)) : std::nullopt;
}
std::string FieldCodec<std::shared_ptr<const Texture>>::text(
    const std::shared_ptr<const Texture>& value) const {
    // A texture's name is quoted and the missing one is not, so a texture called "none" cannot be
    // mistaken for no texture.
    return value ? JsonFields::Json(value->name()).dump() : "none";
}

std::string FieldCodec<std::vector<std::shared_ptr<const Texture>>>::type() const {
    return "list of textures";
}
std::optional<std::vector<std::shared_ptr<const Texture>>>
FieldCodec<std::vector<std::shared_ptr<const Texture>>>::read(JsonFields& f, std::string_view key,
                                                              const ContentContext& c) const {
    // This local hides the list helper above for the rest of the function.
    const JsonFields::Json* list = f.raw(key);
    if (!list) {
        return std::nullopt;
    }
    // A JSON null has size 0, so without this test it would be read as an empty list.
    if (!list->is_array()) {
        f.fail("\"" + std::string(key) + "\" must be a list of textures");
    }
    std::vector<std::shared_ptr<const Texture>> textures;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The index becomes part of the key, so a fault in the third entry of "frames" is reported
        // under "frames[2]".
        textures.push_back(
            c.assets.texture((*list)[i], f, std::string(key) + "[" + std::to_string(i) + "]"));
    }
    return textures;
}
std::string FieldCodec<std::vector<std::shared_ptr<const Texture>>>::text(
    const std::vector<std::shared_ptr<const Texture>>& value) const {
    // Elements go through the single-texture codec, so a null entry is listed as none and both
    // forms stay alike.
    const FieldCodec<std::shared_ptr<const Texture>> one;
    return list(value.size(), [&](std::size_t i) { return one.text(value[i]); });
}

std::string FieldCodec<std::shared_ptr<const Mesh>>::type() const {
    return "mesh object";
}
std::optional<std::shared_ptr<const Mesh>>
FieldCodec<std::shared_ptr<const Mesh>>::read(JsonFields& f, std::string_view key,
                                              const ContentContext& c) const {
    // Only an object is accepted here; unlike a material, a mesh cannot be given by name.
    std::optional<JsonFields> mesh = f.object(key);
    return mesh ? std::optional(c.assets.mesh(*mesh)) : std::nullopt;
}
std::string
FieldCodec<std::shared_ptr<const Mesh>>::text(const std::shared_ptr<const Mesh>& value) const {
    return value ? "a built mesh" : "none";
}

namespace {

// A material object, or the name of one described with that name.
std::shared_ptr<Material> materialFrom(const JsonFields::Json& value, const std::string& where,
                                       const ContentContext& c) {
    // A string is looked up by name among the described materials. Any other value is wrapped as
    // an object at the same place and left to the asset reader.
    if (value.is_string()) {
        return c.assets.namedMaterial(value.get<std::string>(), where);
    }
    JsonFields described(value, where);
    return c.assets.material(described);
}

} // namespace

std::string FieldCodec<std::shared_ptr<Material>>::type() const {
    return "material object or material name";
}
std::optional<std::shared_ptr<Material>>
FieldCodec<std::shared_ptr<Material>>::read(JsonFields& f, std::string_view key,
                                            const ContentContext& c) const {
    // The place is spelled out as the enclosing place, a comma and the key, because materialFrom
    // receives no JsonFields to take it from. For a field "material" it ends in ", material".
    const JsonFields::Json* value = f.raw(key);
    return value ? std::optional(materialFrom(*value, f.where() + ", " + std::string(key), c))
                 : std::nullopt;
}
std::string
FieldCodec<std::shared_ptr<Material>>::text(const std::shared_ptr<Material>& value) const {
    // A material is listed by its shader's name, not by the name content may have given it.
    return value ? "shader " + JsonFields::Json(value->shader().name()).dump() : "none";
}

std::string FieldCodec<std::vector<std::shared_ptr<Material>>>::type() const {
    return "list of material objects or material names";
}
std::optional<std::vector<std::shared_ptr<Material>>>
FieldCodec<std::vector<std::shared_ptr<Material>>>::read(JsonFields& f, std::string_view key,
                                                         const ContentContext& c) const {
    const JsonFields::Json* list = f.raw(key);
    if (!list) {
        return std::nullopt;
    }
    // Tested before the loop because size() also answers for values that are not lists: an object
    // would be counted by its keys, and then fail on indexing by number with an error that says
    // nothing of the field.
    if (!list->is_array()) {
        f.fail("\"" + std::string(key) + "\" must be a list of materials or material names");
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Entries may mix objects and names, as each is resolved on its own. The second entry of
        // "materials" has a place ending in ", materials[1]".
        materials.push_back(materialFrom(
            (*list)[i], f.where() + ", " + std::string(key) + "[" + std::to_string(i) + "]", c));
    }
    return materials;
}
std::string FieldCodec<std::vector<std::shared_ptr<Material>>>::text(
    const std::vector<std::shared_ptr<Material>>& value) const {
    const FieldCodec<std::shared_ptr<Material>> one;
    return list(value.size(), [&](std::size_t i) { return one.text(value[i]); });
}

std::string FieldCodec<std::vector<const AnimationClip*>>::type() const {
    return "list of clip names";
}
std::optional<std::vector<const AnimationClip*>>
FieldCodec<std::vector<const AnimationClip*>>::read(JsonFields& f, std::string_view key,
                                                    const ContentContext& c) const {
    // JsonFields checks that this is a list of strings; what is left is to find each name. Order
    // and duplicates are kept, so a name given twice yields the same pointer twice.
    const std::optional<std::vector<std::string>> names = f.strings(key);
    if (!names) {
        return std::nullopt;
    }
    std::vector<const AnimationClip*> clips;
    for (const std::string& name : *names) {
        const AnimationClip* clip = c.clips.find(name);
        // Reporting a missing clip here keeps null out of the result, which callers and text()
        // dereference without a test.
        if (!clip) {
            f.fail("clip \"" + name + "\" is not in any loaded clip file");
        }
        // The pointer is borrowed from the clip library, which must outlive whatever keeps the
        // returned list.
        clips.push_back(clip);
    }
    return clips;
}
std::string FieldCodec<std::vector<const AnimationClip*>>::text(
    const std::vector<const AnimationClip*>& value) const {
    // Unlike the texture and material lists, this one has no form for a null entry, so each
    // pointer must be valid.
    return list(value.size(),
                [&](std::size_t i) { return JsonFields::Json(value[i]->name()).dump(); });
}

} // namespace sky
