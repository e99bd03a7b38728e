#pragma once

#include "engine/content/field_codec.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sky {

// One bound component class as the loader and the listing see it: its name in scene data,
// its fields with their kinds and defaults, and how to add it to an object.
class ComponentType {
public:
    using Setter = std::function<void(Component&)>;
    using Attach = std::function<Component&(SceneObject&)>; // adds the component, set up

    struct Field {
        std::string key;
        std::string type;                                         // as the listing shows it
        std::function<std::string(const Component&)> defaultText; // read off a fresh component
        // What the file gives for the key, to apply to a new component; empty when absent.
        std::function<Setter(JsonFields&, const ContentContext&)> read;
    };

    ComponentType(std::string name, std::function<std::unique_ptr<Component>()> make,
                  std::function<Component&(SceneObject&)> add)
        : m_name(std::move(name)), m_make(std::move(make)), m_add(std::move(add)) {}

    const std::string& name() const { return m_name; }
    const std::vector<Field>& fields() const { return m_fields; }

    // Reads every bound key of one component's entry; the caller checks for keys left over.
    // A value of the wrong kind, or one a check refuses, is a content error naming the key.
    Attach read(JsonFields& fields, const ContentContext& context) const;
    // A component as its class makes it, on no object, to list the defaults from.
    std::unique_ptr<Component> makeFresh() const { return m_make(); }

private:
    template <class T> friend class ComponentBinding;

    std::string m_name;
    std::function<std::unique_ptr<Component>()> m_make;
    std::function<Component&(SceneObject&)> m_add;
    std::vector<Field> m_fields;
    std::vector<std::function<std::string(const Component&)>> m_checks;
};

// Binds the fields of one component class, by chained calls:
//   registry.bind<TextLabel>("TextLabel")
//       .field("characterSize", &TextLabel::characterSize)   // a member
//       .field("anchor", &TextLabel::anchor, kAnchors)        // an enum, by its names
//       .field("text", &TextLabel::setText, &TextLabel::text)  // a setter and its getter
//       .sound("c_audio", &Pintinho_AI::soundFile);            // a sound file's name
// The member's type picks how the value is read and checked (FieldCodec); an enum takes its
// names; a member behind a setter is bound with the setter and the getter; a string that
// names a sound file is bound as a sound, so that the file is checked.
template <class T> class ComponentBinding {
public:
    explicit ComponentBinding(ComponentType& type) : m_type(type) {}

    template <class V, class C> ComponentBinding& field(std::string key, V C::*member) {
        return bound(std::move(key), FieldCodec<V>{}, memberSetter(member), memberGetter(member));
    }
    template <class E, class C, std::size_t N>
    ComponentBinding& field(std::string key, E C::*member,
                            const std::pair<std::string_view, E> (&names)[N]) {
        return bound(std::move(key), ChoiceCodec<E>(names), memberSetter(member),
                     memberGetter(member));
    }
    // A string member naming a sound file, checked while loading as textures are.
    template <class C> ComponentBinding& sound(std::string key, std::string C::*member) {
        return bound(std::move(key), SoundFileCodec{}, memberSetter(member), memberGetter(member));
    }
    template <class S, class G, class C1, class C2>
    ComponentBinding& field(std::string key, void (C1::*set)(S), G (C2::*get)() const) {
        return bound(std::move(key), FieldCodec<std::decay_t<G>>{}, methodSetter(set),
                     methodGetter(get));
    }
    template <class S, class E, class C1, class C2, std::size_t N>
    ComponentBinding& field(std::string key, void (C1::*set)(S), E (C2::*get)() const,
                            const std::pair<std::string_view, E> (&names)[N]) {
        return bound(std::move(key), ChoiceCodec<E>(names), methodSetter(set), methodGetter(get));
    }

    // A key the class reads its own way (a cross-check, several values at once): `read`
    // returns what to do to each new component, or nothing when the key is absent.
    using CustomRead = std::function<std::function<void(T&)>(JsonFields&, const ContentContext&)>;
    ComponentBinding& custom(std::string key, std::string type, std::string defaultText,
                             CustomRead read) {
        m_type.m_fields.push_back(ComponentType::Field{
            std::move(key), std::move(type),
            [text = std::move(defaultText)](const Component&) { return text; },
            [read = std::move(read)](JsonFields& f,
                                     const ContentContext& c) -> ComponentType::Setter {
                std::function<void(T&)> set = read(f, c);
                if (!set) {
                    return {};
                }
                return [set = std::move(set)](Component& component) {
                    set(static_cast<T&>(component));
                };
            }});
        return *this;
    }

    // Asked of a component set up as the entry says, while loading: a non-empty answer is
    // the problem the load stops with.
    ComponentBinding& check(std::function<std::string(const T&)> problem) {
        m_type.m_checks.push_back([problem = std::move(problem)](const Component& component) {
            return problem(static_cast<const T&>(component));
        });
        return *this;
    }

private:
    template <class V, class C> static auto memberSetter(V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return [member](T& t, V value) { static_cast<C&>(t).*member = std::move(value); };
    }
    template <class V, class C> static auto memberGetter(V C::*member) {
        return [member](const T& t) -> V { return static_cast<const C&>(t).*member; };
    }
    template <class S, class C> static auto methodSetter(void (C::*set)(S)) {
        static_assert(std::is_base_of_v<C, T>);
        return [set](T& t, auto value) { (static_cast<C&>(t).*set)(std::move(value)); };
    }
    template <class G, class C> static auto methodGetter(G (C::*get)() const) {
        return [get](const T& t) -> std::decay_t<G> { return (static_cast<const C&>(t).*get)(); };
    }

    template <class Codec, class Set, class Get>
    ComponentBinding& bound(std::string key, Codec codec, Set set, Get get) {
        const std::string type = codec.type();
        m_type.m_fields.push_back(ComponentType::Field{
            key, type,
            [codec, get](const Component& fresh) {
                return codec.text(get(static_cast<const T&>(fresh)));
            },
            [codec, set, key](JsonFields& f, const ContentContext& c) -> ComponentType::Setter {
                auto value = codec.read(f, key, c);
                if (!value) {
                    return {};
                }
                return [set, value = std::move(*value)](Component& component) {
                    set(static_cast<T&>(component), value);
                };
            }});
        return *this;
    }

    ComponentType& m_type;
};

// Every component class scene data may name, engine's and game's alike, each bound once.
// A registry starts with the engine's own classes; the game binds its classes at start-up,
// before any template is loaded, and the loader then only reads it.
class ComponentRegistry {
public:
    ComponentRegistry();

    // Each name once: a second binding of a name is a bug.
    template <class T> ComponentBinding<T> bind(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        return ComponentBinding<T>(add(ComponentType(
            std::move(name), [] { return std::make_unique<T>(); },
            [](SceneObject& object) -> Component& { return object.addComponent<T>(); })));
    }

    const ComponentType* find(std::string_view name) const;
    const std::vector<std::unique_ptr<ComponentType>>& types() const { return m_types; }

    // Every bound class with its fields, kinds and defaults, in the order they were bound.
    std::string listing() const;

private:
    ComponentType& add(ComponentType type);

    std::vector<std::unique_ptr<ComponentType>> m_types;
    std::map<std::string, const ComponentType*, std::less<>> m_byName;
};

} // namespace sky
