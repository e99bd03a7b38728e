#pragma once

#include "engine/content/field_codec.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "platform/json_fields.h"

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sky {

class ComponentType;

// Whether the class bound as `type` is T or derives from it (component_registry.h).
template <class T> bool isComponentClass(const ComponentType& type);

// The object at `path` from `root`, "" the root itself; nullptr when there is none.
SceneObject* objectAt(SceneObject& root, std::string_view path);

// What a pointer member may refer to on the object a path names: the object itself, its
// transform, or its first component of the pointer's class.
template <class P> struct ReferenceTarget {};

template <> struct ReferenceTarget<SceneObject*> {
    static constexpr const char* kKind = "object path";
    static ObjectReference at(std::string path) { return {std::move(path)}; }
    static SceneObject* on(SceneObject& object) { return &object; }
};

template <> struct ReferenceTarget<Transform*> {
    static constexpr const char* kKind = "object path";
    static ObjectReference at(std::string path) { return {std::move(path)}; }
    static Transform* on(SceneObject& object) { return &object.transform(); }
};

template <class T>
requires std::is_base_of_v<Component, T>
struct ReferenceTarget<T*> {
    static constexpr const char* kKind = "component path";
    static ObjectReference at(std::string path) {
        return {std::move(path), &typeid(T),
                [](const ComponentType& type) { return isComponentClass<T>(type); }};
    }
    static T* on(SceneObject& object) { return object.getComponent<T>(); }
};

template <class P>
concept ReferencePointer = requires(SceneObject& object) {
    ReferenceTarget<P>::on(object);
};

// A member bound as a reference: one pointer, or a list of them.
template <class V> struct ReferenceMember {
    static constexpr bool kList = false;
    using Pointer = V;
};
template <class P> struct ReferenceMember<std::vector<P>> {
    static constexpr bool kList = true;
    using Pointer = P;
};
template <class V>
inline constexpr bool kIsReference = ReferencePointer<typename ReferenceMember<V>::Pointer>;

// How a reference member is read, checked and set: paths in the file, each noted for the
// check once the whole template is read, and resolved on every object built from it.
template <class V> class ReferenceCodec {
public:
    std::string type() const {
        return kList ? std::string("list of ") + Target::kKind + "s" : Target::kKind;
    }
    const std::type_info* component() const { return Target::at("").component; }
    std::string text() const { return kList ? "[]" : "none"; }

    std::optional<std::vector<std::string>> read(JsonFields& f, const std::string& key,
                                                 const ContentContext& c) const {
        std::optional<std::vector<std::string>> paths;
        if constexpr (kList) {
            paths = f.strings(key);
        } else if (std::optional<std::string> one = f.string(key)) {
            paths = std::vector<std::string>{std::move(*one)};
        }
        for (std::size_t i = 0; paths && i < paths->size(); ++i) {
            c.refer(f, kList ? key + "[" + std::to_string(i) + "]" : key, Target::at((*paths)[i]));
        }
        return paths;
    }

    // The load has checked every path against the template, so each is there.
    V resolve(SceneObject& root, const std::vector<std::string>& paths) const {
        if constexpr (kList) {
            V found;
            for (const std::string& path : paths) {
                found.push_back(one(root, path));
            }
            return found;
        } else {
            return one(root, paths.front());
        }
    }

private:
    static constexpr bool kList = ReferenceMember<V>::kList;
    using Target = ReferenceTarget<typename ReferenceMember<V>::Pointer>;

    static auto one(SceneObject& root, const std::string& path) {
        SceneObject* object = objectAt(root, path);
        assert(object);
        auto* found = Target::on(*object);
        assert(found);
        return found;
    }
};

} // namespace sky
