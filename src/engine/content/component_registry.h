#pragma once

#include "engine/content/field_codec.h"
#include "engine/content/object_reference.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sky {

// One bound component class as the loader and the listing see it: its name in scene data,
// its fields with their kinds and defaults, and how to add it to an object.
class ComponentType {
public:
    using Setter = std::function<void(Component&)>;
    // Sets a component's references once every object of its template exists.
    using Linker = std::function<void(Component&, SceneObject& root)>;

    // One entry as read: how to add the component with its values, and then how to set its
    // references (empty when it has none).
    struct Reading {
        std::function<Component&(SceneObject&)> add;
        Linker link;
    };

    struct Field {
        using DefaultText = std::function<std::string(const Component&)>;
        using Read = std::function<Setter(JsonFields&, const ContentContext&)>;
        using Link = std::function<Linker(JsonFields&, const ContentContext&)>;

        Field(std::string k, std::string t, DefaultText d, Read r, Link l = {})
            : key(std::move(k)), type(std::move(t)), defaultText(std::move(d)), read(std::move(r)),
              link(std::move(l)) {}

        std::string key;
        std::string type;        // as the listing shows it
        DefaultText defaultText; // read off a fresh component
        // What the file gives for the key, to apply to a new component; empty when absent.
        // A value has `read`, a reference `link`.
        Read read;
        Link link;
        const std::type_info* refersTo = nullptr; // a component reference's class
        bool required = false;
        std::size_t entries = 0; // a list's exact length, 0 for any
    };

    template <class T> struct Of {}; // names the class a ComponentType is made for
    template <class T>
    ComponentType(Of<T>, std::string name)
        : m_name(std::move(name)), m_class(&typeid(T)),
          m_throwPointer([] { throw static_cast<T*>(nullptr); }),
          m_make([] { return std::make_unique<T>(); }),
          m_add([](SceneObject& object) -> Component& { return object.addComponent<T>(); }) {}

    const std::string& name() const { return m_name; }
    const std::type_info& boundClass() const { return *m_class; }
    const std::vector<Field>& fields() const { return m_fields; }

    // Whether the bound class is T or derives from it. Asked of the class itself, not of a
    // component made to ask it, which would take an instance id the game's objects have.
    template <class T> bool is() const {
        try {
            m_throwPointer();
        } catch (const T*) {
            return true;
        } catch (...) {
        }
        return false;
    }

    // Reads every bound key of one component's entry; the caller checks for keys left over.
    // A value of the wrong kind, or one a check refuses, is a content error naming the key.
    Reading read(JsonFields& fields, const ContentContext& context) const;
    // A component as its class makes it, on no object, to list the defaults from.
    std::unique_ptr<Component> makeFresh() const { return m_make(); }

private:
    template <class T> friend class ComponentBinding;

    std::string m_name;
    const std::type_info* m_class;
    void (*m_throwPointer)();
    std::function<std::unique_ptr<Component>()> m_make;
    std::function<Component&(SceneObject&)> m_add;
    std::vector<Field> m_fields;
    std::vector<std::function<std::string(const Component&)>> m_checks;
};

template <class T> bool isComponentClass(const ComponentType& type) {
    return type.is<T>();
}

// Binds the fields of one component class, by chained calls:
//   registry.bind<TextLabel>("TextLabel")
//       .field("characterSize", &TextLabel::characterSize)   // a member
//       .field("anchor", &TextLabel::anchor, kAnchors)        // an enum, by its names
//       .field("text", &TextLabel::setText, &TextLabel::text)  // a setter and its getter
//       .sound("c_audio", &Pintinho_AI::soundFile)             // a sound file's name
//       .field("score", &Hud::scoreLabel).required()          // a reference, to be given
//       .field("rows", &Hud::rowLabels).entries(5);           // a list of five
// The member's type picks how the value is read and checked (FieldCodec); an enum takes its
// names; a member behind a setter is bound with the setter and the getter; a string that
// names a sound file is bound as a sound, so that the file is checked.
//
// A member of type `T*` or `std::vector<T*>`, T a SceneObject, a Transform or a component
// class, is a reference: the file gives paths from the template's root ("" the root
// itself), and for a component the object's first component of class T is meant. They are
// checked once the whole template is read, so a path may name an object described later,
// and set on every object built from it once its whole tree exists. Paths stay inside their
// template: no other template's objects, in whichever instance, can be named, so a template
// carries everything it refers to.
template <class T> class ComponentBinding {
public:
    explicit ComponentBinding(ComponentType& type) : m_type(type) {}

    template <class V, class C> ComponentBinding& field(std::string key, V C::*member) {
        if constexpr (kIsReference<V>) {
            return referenced(std::move(key), member);
        } else {
            return bound(std::move(key), FieldCodec<V>{}, memberSetter(member),
                         memberGetter(member));
        }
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

    // The key bound last must be given, a list with one entry at least: without it the load
    // stops naming it.
    ComponentBinding& required() {
        ComponentType::Field& last = m_type.m_fields.back();
        last.required = true;
        last.read = needing(last.key, std::move(last.read));
        last.link = needing(last.key, std::move(last.link));
        return *this;
    }

    // The list bound last, when given, has exactly `count` entries: a controller that walks
    // it by position needs every one.
    ComponentBinding& entries(std::size_t count) {
        ComponentType::Field& last = m_type.m_fields.back();
        last.entries = count;
        last.read = counting(last.key, count, std::move(last.read));
        last.link = counting(last.key, count, std::move(last.link));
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

    template <class Read> static Read needing(std::string key, Read read) {
        if (!read) {
            return read;
        }
        return
            [key = std::move(key), read = std::move(read)](JsonFields& f, const ContentContext& c) {
                const auto given = f.json().find(key);
                if (given == f.json().end() || (given->is_array() && given->empty())) {
                    f.fail("\"" + key + "\" is needed");
                }
                return read(f, c);
            };
    }

    template <class Read> static Read counting(std::string key, std::size_t count, Read read) {
        if (!read) {
            return read;
        }
        return [key = std::move(key), count, read = std::move(read)](JsonFields& f,
                                                                     const ContentContext& c) {
            const auto given = f.json().find(key);
            if (given != f.json().end() && given->is_array() && given->size() != count) {
                f.fail("\"" + key + "\" needs " + std::to_string(count) + " entries, not " +
                       std::to_string(given->size()));
            }
            return read(f, c);
        };
    }

    template <class V, class C> ComponentBinding& referenced(std::string key, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        const ReferenceCodec<V> codec;
        ComponentType::Field field(
            key, codec.type(), [codec](const Component&) { return codec.text(); }, {},
            [codec, key, member](JsonFields& f, const ContentContext& c) -> ComponentType::Linker {
                std::optional<std::vector<std::string>> paths = codec.read(f, key, c);
                if (!paths) {
                    return {};
                }
                return [codec, member, paths = std::move(*paths)](Component& component,
                                                                  SceneObject& root) {
                    static_cast<C&>(static_cast<T&>(component)).*member =
                        codec.resolve(root, paths);
                };
            });
        field.refersTo = codec.component();
        m_type.m_fields.push_back(std::move(field));
        return *this;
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
        return ComponentBinding<T>(add(ComponentType(ComponentType::Of<T>{}, std::move(name))));
    }

    const ComponentType* find(std::string_view name) const;
    // The name a class is bound under, for messages and the listing: a base class no
    // template names goes by its C++ name.
    std::string nameOf(const std::type_info& boundClass) const;
    const std::vector<std::unique_ptr<ComponentType>>& types() const { return m_types; }

    // Every bound class with its fields, kinds and defaults, in the order they were bound.
    std::string listing() const;

private:
    ComponentType& add(ComponentType type);

    std::vector<std::unique_ptr<ComponentType>> m_types;
    std::map<std::string, const ComponentType*, std::less<>> m_byName;
    std::map<std::type_index, const ComponentType*> m_byClass;
};

} // namespace sky
