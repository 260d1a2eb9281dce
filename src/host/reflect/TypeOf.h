/*
 * Turns C++ member types into runtime descriptions at compile time: TypeOf picks a kind and a set
 * of plain functions that work on a field through its untyped address. The HOST_ macros run a
 * registration function during static initialization, which hands a TypeBuilder to the class's
 * description body to fill in fields and messages. Descriptions live in one static object per
 * type, so they can point at each other before they are filled; read them only once static
 * initialization is over. The types used here are declared in TypeInfo.h, which includes this
 * header at its end, so include that one instead.
 */
#pragma once
// Compile-time mapping from C++ member types to type descriptions, the builder
// used by HOST_COMPONENT / HOST_RECORD, and the registration macros.
#include <string>
#include <type_traits>
#include <vector>

#include "host/core/InterfaceEvent.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/math/AnimationCurve.h"
#include "host/math/Color.h"
#include "host/math/Rect.h"
#include "host/math/Vector.h"
#include "host/reflect/ListBool.h"

namespace host {
// The declaration is enough here, because the code only compares this type and passes pointers to
// it.
class GameObject;
}

namespace host::reflect {

// One description per type for the whole program. Its address is fixed from the first call, so a
// field may refer to a record whose HOST_RECORD has not run yet.
template <class T>
RecordDesc& RecordDescOf() {
    static RecordDesc desc;
    return desc;
}

// The same for enumerations: the table may be filled after a field has taken its address.
template <class E>
EnumDesc& EnumDescOf() {
    static EnumDesc desc;
    return desc;
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Gives the class referred to, T, for both T* and Ref<T>, so PointerTypeOf can choose by class and
// ignore how the reference is held.
template <class P>
struct PointerTarget {
    using Type = std::remove_pointer_t<P>;
};
template <class T>
struct PointerTarget<Ref<T>> {
    using Type = T;
};

template <class M>
TypeDesc TypeOf();

// The functions stored here are lambdas without captures, which convert to the plain function
// pointers of TypeDesc. Each one casts the untyped address back to P*, so it must be given the
// address of a field of exactly that type.
template <class P>
TypeDesc PointerTypeOf() {
    // P is T* or Ref<T>
    using T = typename PointerTarget<P>::Type;
    TypeDesc d;
    // Tested first because GameObject may be only declared here, and is_base_of in the later
    // branches needs a complete class.
    if constexpr (std::is_same_v<T, GameObject>) {
        d.kind = FieldKind::ObjectRef;
        d.assignObject = [](void* f, GameObject* g) { *static_cast<P*>(f) = g; };
        d.readObject = [](const void* f) -> GameObject* {
            if constexpr (IsRef<P>::value)
                return static_cast<const P*>(f)->get();
            else
                return *static_cast<const P*>(f);
        };
    } else if constexpr (std::is_same_v<T, Transform>) {
        // This kind gets an assign function but no read function, so check the kind before reading
        // a reference.
        d.kind = FieldKind::TransformRef;
        d.assignTransform = [](void* f, Transform* t) { *static_cast<P*>(f) = t; };
    } else if constexpr (std::is_base_of_v<Component, T>) {
        d.kind = FieldKind::ComponentRef;
        d.refTypeName = ComponentTypeOf<T>().name;
        // Null clears the reference and succeeds. A component of another class returns false and
        // leaves the field as it was.
        d.assignComponent = [](void* f, Component* c) {
            T* t = c ? dynamic_cast<T*>(c) : nullptr;
            if (c && !t) return false;
            *static_cast<P*>(f) = t;
            return true;
        };
        d.readComponent = [](const void* f) -> Component* {
            if constexpr (IsRef<P>::value)
                return static_cast<const P*>(f)->get();
            else
                return *static_cast<const P*>(f);
        };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        static_assert(!IsRef<P>::value,
                      "assets live for the run: reference them with a plain pointer");
        d.kind = FieldKind::AssetRef;
        d.refTypeName = DemangledName(typeid(T));
        // Follows the same rule as assignComponent: null clears, a wrong class changes nothing.
        d.assignAsset = [](void* f, Asset* a) {
            T* t = a ? dynamic_cast<T*>(a) : nullptr;
            if (a && !t) return false;
            *static_cast<P*>(f) = t;
            return true;
        };
        d.readAsset = [](const void* f) -> const Asset* { return *static_cast<const P*>(f); };
    } else {
        // The condition depends on T, so it fails only when this branch is really chosen; a plain
        // false could stop every build.
        static_assert(sizeof(T) == 0, "unsupported reference type in a described field");
    }
    return d;
}

// The order of the tests matters: strings, vectors, colors, curves, references and lists are
// classes too, and would be taken for records if the class test at the end came earlier. Number
// types must match exactly, so a double or a 64-bit integer field does not compile.
template <class M>
TypeDesc TypeOf() {
    TypeDesc d;
    if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, ListBool>)
        d.kind = FieldKind::Bool;  // a ListBool's address is its bool's
    else if constexpr (std::is_same_v<M, int32_t>)
        d.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        d.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        d.kind = FieldKind::String;
    else if constexpr (std::is_enum_v<M>) {
        // writeEnum and readEnum pass the value as int32_t, so a wider enumeration would lose
        // bits.
        static_assert(sizeof(M) == 4, "enumerations are 32-bit");
        d.kind = FieldKind::Enum;
        d.enumDesc = &EnumDescOf<M>();
        d.writeEnum = [](void* f, int32_t v) { *static_cast<M*>(f) = static_cast<M>(v); };
        d.readEnum = [](const void* f) { return static_cast<int32_t>(*static_cast<const M*>(f)); };
    } else if constexpr (std::is_same_v<M, Vector2>)
        d.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>)
        d.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Color>)
        d.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<M, Rect>)
        d.kind = FieldKind::Rect;
    else if constexpr (std::is_same_v<M, AnimationCurve>)
        d.kind = FieldKind::Curve;
    else if constexpr (std::is_same_v<M, InterfaceEvent>)
        d.kind = FieldKind::Event;
    else if constexpr (std::is_pointer_v<M> || IsRef<M>::value)
        return PointerTypeOf<M>();
    else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        d.kind = FieldKind::List;
        // The element is described by the same function, so lists nest: a
        // std::vector<std::vector<float>> becomes a List whose element is a List of Float.
        d.element = std::make_shared<TypeDesc>(TypeOf<E>());
        d.listSize = [](const void* l) { return static_cast<const M*>(l)->size(); };
        d.listResize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
        // The address holds only until the list is next resized, so fetch it again after
        // listResize.
        d.listAt = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    } else if constexpr (std::is_class_v<M>) {
        d.kind = FieldKind::Record;
        // A class without a HOST_RECORD compiles as well and appears as a record with no fields.
        d.record = &RecordDescOf<M>();
    } else {
        static_assert(sizeof(M) == 0, "unsupported field type");
    }
    return d;
}

// Passed to a description body, which chains its calls. It only refers to the descriptions it
// fills, so it can be dropped when the body returns.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(RecordDesc& fields, ComponentType* type) : fields_(fields), type_(type) {}

    // C is deduced as the class that declares the member, which may be a base of T when an
    // inherited member is named through T.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        // The cast from void* adjusts nothing, so self must be exactly the address of a T; for
        // components, ComponentInfo::self supplies it.
        fields_.fields.push_back({std::move(name), TypeOf<M>(), [member](void* self) -> void* {
                                      return &(static_cast<T*>(self)->*member);
                                  }});
        return *this;
    }

    /// Fields (and, for components, messages) of a described base class.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Links to the base description instead of copying its fields, so the base may be
        // registered later. A second call replaces the first link.
        fields_.base = &RecordDescOf<B>();
        if constexpr (std::is_base_of_v<Component, B>) type_->base = &ComponentTypeOf<B>();
        return *this;
    }

    template <class C>
    TypeBuilder& Message(std::string name, void (C::*fn)()) {
        // The cast to T is unchecked, so the message may only reach a component that is a T. Any
        // argument sent with it is ignored.
        Add(std::move(name), [fn](Component& c, const MessageArg&) { (static_cast<T&>(c).*fn)(); });
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Message(std::string name, void (C::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        // V is A without const and reference, so a handler taking const std::string& receives a
        // temporary string that lives until the call ends.
        Add(std::move(name), [fn](Component& c, const MessageArg& a) {
            (static_cast<T&>(c).*fn)(ConvertArg<V>(a));
        });
        return *this;
    }

    /// A message that runs a callable on the component (for routines started by name).
    template <class F>
    requires(!std::is_member_function_pointer_v<F> &&
             std::is_invocable_v<F, T&>) TypeBuilder& Message(std::string name, F fn) {
        Add(std::move(name), [fn](Component& c, const MessageArg&) { fn(static_cast<T&>(c)); });
        return *this;
    }

    /// The same with one argument of type A (bool, int, float or string), given
    /// explicitly: t.Message<bool>("ChangeKey", [](Inventory& i, bool b) { ... }).
    template <class A, class F>
    requires(std::is_invocable_v<F, T&, A>) TypeBuilder& Message(std::string name, F fn) {
        Add(std::move(name), [fn](Component& c, const MessageArg& a) {
            fn(static_cast<T&>(c), ConvertArg<std::remove_cvref_t<A>>(a));
        });
        return *this;
    }

    // Fits the argument sent to the type the handler takes. Bools and numbers convert among
    // themselves: 2.7 reaches an int handler as 2, and 5 reaches a bool handler as true. Between
    // text and numbers nothing is parsed or printed, so the string "5" gives an int handler 0, and
    // a number gives a string handler an empty string.
    template <class V>
    static V ConvertArg(const MessageArg& a) {
        if constexpr (std::is_same_v<V, std::string>) {
            if (auto* s = std::get_if<std::string>(&a)) return *s;
            return {};
        } else if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V>) {
            if (auto* b = std::get_if<bool>(&a)) return static_cast<V>(*b);
            if (auto* i = std::get_if<int32_t>(&a)) return static_cast<V>(*i);
            if (auto* f = std::get_if<float>(&a)) return static_cast<V>(*f);
            return V{};
        } else {
            static_assert(sizeof(V) == 0,
                          "messages take no argument, or a bool, int, float or string");
        }
    }

private:
    void Add(std::string name, MessageFn fn) {
        // A record has no ComponentType, so a message declared for one is dropped.
        if (type_) type_->AddMessage(std::move(name), std::move(fn));
    }
    RecordDesc& fields_;
    // Null while a record is being described.
    ComponentType* type_;
};

void RegisterComponentInfo(ComponentInfo info, std::string_view qualifiedName);

template <class T>
bool RegisterComponent(std::string_view qualifiedName, void (*describe)(TypeBuilder<T>&)) {
    std::string_view bare = qualifiedName;
    // For "game::Door" the last "::" is at 4, so the bare name starts at 6: "Door". The full name
    // still goes to the registry, which keeps it as an alias.
    if (size_t p = bare.rfind("::"); p != std::string_view::npos) bare = bare.substr(p + 2);
    ComponentType& type = ComponentTypeOf<T>();
    type.name = std::string(bare);
    RecordDesc& fields = RecordDescOf<T>();
    fields.name = type.name;
    TypeBuilder<T> b(fields, &type);
    describe(b);
    ComponentInfo info;
    info.name = type.name;
    info.type = &type;
    info.fields = &fields;
    // For an abstract class, or one without an accessible default constructor, create stays null,
    // so test it before calling.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    // The static_cast moves the pointer to the T part of the object, which need not share the
    // address of its Component base.
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    RegisterComponentInfo(std::move(info), qualifiedName);
    // The result exists only so that a macro can initialize a static bool with the call, which is
    // what makes it run at startup.
    return true;
}

// Records do not enter the Registry; they are reached through the fields that hold them, or as a
// base.
template <class T>
bool RegisterRecord(std::string_view qualifiedName, void (*describe)(TypeBuilder<T>&)) {
    RecordDesc& fields = RecordDescOf<T>();
    std::string_view bare = qualifiedName;
    if (size_t p = bare.rfind("::"); p != std::string_view::npos) bare = bare.substr(p + 2);
    fields.name = std::string(bare);
    TypeBuilder<T> b(fields, nullptr);
    describe(b);
    return true;
}

template <class E>
bool RegisterEnum(std::string_view name, std::vector<std::pair<std::string, int32_t>> values) {
    EnumDesc& d = EnumDescOf<E>();
    // Keeps the name as written, qualifiers included, unlike the two functions above.
    d.name = std::string(name);
    d.values = std::move(values);
    return true;
}

}  // namespace host::reflect

#define HOST_REFLECT_CAT2(a, b) a##b
#define HOST_REFLECT_CAT(a, b) HOST_REFLECT_CAT2(a, b)
// All uses within one macro call see the same line, so the names match; two such macros on one
// line of a file would clash.
#define HOST_REFLECT_UNIQUE(prefix) HOST_REFLECT_CAT(prefix, __LINE__)

/// Describes and registers a component class; the body fills `t` (a TypeBuilder).
#define HOST_COMPONENT(T)                                                                 \
    static void HOST_REFLECT_UNIQUE(host_describe_)(::host::reflect::TypeBuilder<T> & t); \
    [[maybe_unused]] static const bool HOST_REFLECT_UNIQUE(host_registered_) =            \
        ::host::reflect::RegisterComponent<T>(#T, &HOST_REFLECT_UNIQUE(host_describe_));  \
    static void HOST_REFLECT_UNIQUE(host_describe_)(                                      \
        [[maybe_unused]] ::host::reflect::TypeBuilder<T> & t)

/// Describes a plain settings record used inside components.
#define HOST_RECORD(T)                                                                    \
    static void HOST_REFLECT_UNIQUE(host_describe_)(::host::reflect::TypeBuilder<T> & t); \
    [[maybe_unused]] static const bool HOST_REFLECT_UNIQUE(host_registered_) =            \
        ::host::reflect::RegisterRecord<T>(#T, &HOST_REFLECT_UNIQUE(host_describe_));     \
    static void HOST_REFLECT_UNIQUE(host_describe_)(                                      \
        [[maybe_unused]] ::host::reflect::TypeBuilder<T> & t)

/// Name table of an enumeration: HOST_ENUM(StoryStates, {{"None", -5}, ...});
#define HOST_ENUM(E, ...)                                                \
    [[maybe_unused]] static const bool HOST_REFLECT_UNIQUE(host_enum_) = \
        ::host::reflect::RegisterEnum<E>(#E,                             \
                                         std::vector<std::pair<std::string, int32_t>> __VA_ARGS__)

/// Registers a component whose description is its own static member
/// `static void Describe(host::reflect::TypeBuilder<T>& t)` (so it may name private fields).
#define HOST_COMPONENT_DESCRIBED(T)                                            \
    [[maybe_unused]] static const bool HOST_REFLECT_UNIQUE(host_registered_) = \
        ::host::reflect::RegisterComponent<T>(#T, &T::Describe)
