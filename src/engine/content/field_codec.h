#pragma once

#include "core/types.h"
#include "platform/json_fields.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sky {

class AnimationClip;
class AudioClipLibrary;
class ClipLibrary;
class ComponentType;
class Material;
class Mesh;
class RenderAssetReader;
class Texture;

// What a reference field asks of the template it is in: the object at `path` from the
// template's root ("" the root itself) and, for a component reference, a component there
// that `accepts` takes, of the class `component` names.
struct ObjectReference {
    std::string path;
    const std::type_info* component = nullptr; // none: the object alone will do
    bool (*accepts)(const ComponentType&) = nullptr;
};

// What a field may reach beyond its own key while a template loads.
struct ContentContext {
    RenderAssetReader& assets;
    const ClipLibrary& clips;
    const AudioClipLibrary& sounds; // the world's, where the named sounds will be played from
    std::function<bool(std::string_view path)> hasJoint; // under the object being read
    // Notes a reference for the check once the whole template is read, so that it may name
    // an object the file describes later; a content error at `at`, `key` then, if it fails.
    std::function<void(const JsonFields& at, std::string key, ObjectReference reference)> refer;
};

// A sound file the content names must be in the sounds' folder: a content error at `at`
// otherwise, when the file is read rather than when the sound first plays.
void checkSound(const JsonFields& at, const ContentContext& c, std::string_view file);

// How one kind of field value is read from scene data, checked and shown in the listing. A
// member of a kind without a codec does not compile, so every bound field is one the loader
// can check.
template <class V> struct FieldCodec;

#define SKY_FIELD_CODEC(V)                                                                         \
    template <> struct FieldCodec<V> {                                                             \
        std::string type() const;                                                                  \
        std::optional<V> read(JsonFields& f, std::string_view key, const ContentContext& c) const; \
        std::string text(const V& value) const;                                                    \
    }

SKY_FIELD_CODEC(bool);
SKY_FIELD_CODEC(int);
SKY_FIELD_CODEC(float);
SKY_FIELD_CODEC(std::string);
SKY_FIELD_CODEC(Vec2);
SKY_FIELD_CODEC(Vec3);
SKY_FIELD_CODEC(Color);
SKY_FIELD_CODEC(std::vector<float>);
SKY_FIELD_CODEC(std::vector<int>);
SKY_FIELD_CODEC(std::vector<std::string>);
SKY_FIELD_CODEC(std::shared_ptr<const Texture>); // a path under the asset folder
SKY_FIELD_CODEC(std::vector<std::shared_ptr<const Texture>>);
SKY_FIELD_CODEC(std::shared_ptr<const Mesh>); // a mesh object
SKY_FIELD_CODEC(std::shared_ptr<Material>);   // a material object
SKY_FIELD_CODEC(std::vector<std::shared_ptr<Material>>);
SKY_FIELD_CODEC(std::vector<const AnimationClip*>); // names from the clip library

#undef SKY_FIELD_CODEC

// A string naming a sound file; empty names none.
class SoundFileCodec {
public:
    std::string type() const;
    std::optional<std::string> read(JsonFields& f, std::string_view key,
                                    const ContentContext& c) const;
    std::string text(const std::string& value) const;
};

// An enum, read and listed by the names given beside the field.
template <class E> class ChoiceCodec {
public:
    explicit ChoiceCodec(std::span<const std::pair<std::string_view, E>> names) : m_names(names) {}

    std::string type() const {
        std::string out = "one of ";
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            out += (i == 0 ? "" : ", ") + std::string(m_names[i].first);
        }
        return out;
    }
    std::optional<E> read(JsonFields& f, std::string_view key, const ContentContext&) const {
        return f.choice(key, m_names);
    }
    std::string text(const E& value) const {
        for (const auto& [name, named] : m_names) {
            if (named == value) {
                return std::string(name);
            }
        }
        return "?";
    }

private:
    std::span<const std::pair<std::string_view, E>> m_names;
};

} // namespace sky
