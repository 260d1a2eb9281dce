#pragma once
// How a record looks to the MS-NRBF serialiser: its class name and its members in
// declaration order, each with a kind and an accessor into the C++ object. A record
// declares this once, in its own source file, with ClassBuilder:
//
//   const host::nrbf::ClassDesc& ObjSave::NrbfClass() {
//       static const auto desc = host::nrbf::ClassBuilder<ObjSave>("ObjSave")
//           .Int32("index", &ObjSave::index)
//           .Bool("isDone", &ObjSave::isDone)
//           .Bool("isActive", &ObjSave::isActive)
//           .Build();
//       return desc;
//   }
//
// The serialiser never sees anything but these descriptions, so a file can only ever
// produce the types that were described. Descriptions are immutable after Build()
// and must outlive every encode or decode that uses them (function statics do).
// A reflection layer can produce them too: an Accessor is a function plus a few
// bytes of its own data.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace host::nrbf {

enum class MemberKind : std::uint8_t {
    Int32,   // std::int32_t
    Bool,    // bool
    String,  // std::optional<std::string> holding UTF-8; nullopt is a null string
    Enum,    // an enumeration of 4 bytes, written as its own record with `value__`
    Class,   // a nested described class, held by value (a null in a file leaves it as it is)
    List,    // std::vector<T> of a described class, written as List`1 of T
};

const char* MemberKindName(MemberKind kind);

struct EnumName {
    std::int32_t value;
    std::string_view name;
};

/// An enumeration type: its name on the wire and, for tools, its named values.
struct EnumDesc {
    std::string name;
    std::span<const EnumName> names;  // may be empty; values without a name are still valid

    std::optional<std::string_view> NameOf(std::int32_t value) const;
    std::optional<std::int32_t> ValueOf(std::string_view name) const;
};

/// Reaches a member inside an object of its class.
struct Accessor {
    void* (*locate)(void* object, const Accessor& self) = nullptr;
    alignas(std::max_align_t) unsigned char data[16] = {};

    void* operator()(void* object) const { return locate(object, *this); }
    const void* operator()(const void* object) const {
        return locate(const_cast<void*>(object), *this);
    }
};

/// A std::vector<T> of a described class, without knowing T.
struct ListOps {
    std::size_t (*size)(const void* list);
    const void* (*at)(const void* list, std::size_t index);
    void (*clear)(void* list);
    void (*reserve)(void* list, std::size_t count);
    void* (*append)(void* list);  // adds a default-constructed element and returns it
    /// Replaces the contents with `count` default-constructed elements; returns the first.
    void* (*resize)(void* list, std::size_t count);
    std::size_t elementSize;
};

class ClassDesc;

struct MemberDesc {
    std::string name;
    MemberKind kind = MemberKind::Int32;
    Accessor field;
    const ClassDesc* classType = nullptr;  // Class: the member's class; List: the element class
    const EnumDesc* enumType = nullptr;    // Enum only
    const ListOps* listOps = nullptr;      // List only
    /// Byte offset of the field in its object when `field` reaches a plain member (as
    /// ClassBuilder's do), -1 otherwise; lets the reader store without a call.
    std::int32_t offset = -1;
};

class ClassDesc {
public:
    using ResetFn = void (*)(void* object);

    /// `typeTag` identifies the C++ type (see TypeTag); it guards nested descriptions.
    /// `reset`, when given, returns an object of the class to its default state.
    ClassDesc(std::string name, std::vector<MemberDesc> members, const void* typeTag = nullptr,
              ResetFn reset = nullptr);

    /// The class name on the wire (no namespace: the game's records are global).
    const std::string& name() const { return name_; }
    std::span<const MemberDesc> members() const { return members_; }
    const void* typeTag() const { return typeTag_; }
    /// Index of the member with this name, or -1.
    int IndexOf(std::string_view memberName) const;
    /// Unique per constructed description (copies share it): lets caches recognise a
    /// description even when another one later occupies the same address.
    std::uint64_t serial() const { return serial_; }
    /// Returns `object` to its default state; null when the description has no way to.
    ResetFn reset() const { return reset_; }

private:
    std::string name_;
    std::vector<MemberDesc> members_;
    const void* typeTag_;
    std::uint64_t serial_;
    ResetFn reset_;
};

/// A distinct address per C++ type, without RTTI.
template <class T>
const void* TypeTag() {
    static const char tag = 0;
    return &tag;
}

namespace detail {

template <class C, class F>
void* LocateMember(void* object, const Accessor& self) {
    F C::*member;
    std::memcpy(&member, self.data, sizeof member);
    return &(static_cast<C*>(object)->*member);
}

template <class C, class F>
Accessor MemberAccessor(F C::*member) {
    static_assert(sizeof member <= sizeof(Accessor::data));
    Accessor a;
    a.locate = &LocateMember<C, F>;
    std::memcpy(a.data, &member, sizeof member);
    return a;
}

template <class T>
const ListOps* VectorOps() {
    static const ListOps ops{
        [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); },
        [](const void* v, std::size_t i) -> const void* {
            return &(*static_cast<const std::vector<T>*>(v))[i];
        },
        [](void* v) { static_cast<std::vector<T>*>(v)->clear(); },
        [](void* v, std::size_t n) { static_cast<std::vector<T>*>(v)->reserve(n); },
        [](void* v) -> void* { return &static_cast<std::vector<T>*>(v)->emplace_back(); },
        [](void* v, std::size_t n) -> void* {
            auto& vec = *static_cast<std::vector<T>*>(v);
            vec.clear();
            vec.resize(n);
            return vec.data();
        },
        sizeof(T),
    };
    return &ops;
}

}  // namespace detail

/// Describes class C member by member, in declaration order.
template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(std::string className) : name_(std::move(className)) {}

    ClassBuilder& Int32(std::string name, std::int32_t C::*member) {
        return Add(std::move(name), MemberKind::Int32, member);
    }
    ClassBuilder& Bool(std::string name, bool C::*member) {
        return Add(std::move(name), MemberKind::Bool, member);
    }
    ClassBuilder& String(std::string name, std::optional<std::string> C::*member) {
        return Add(std::move(name), MemberKind::String, member);
    }
    template <class E>
    ClassBuilder& Enum(std::string name, E C::*member, const EnumDesc& type) {
        static_assert(std::is_enum_v<E> && sizeof(E) == 4, "the wire holds a 4-byte enum");
        Add(std::move(name), MemberKind::Enum, member).members_.back().enumType = &type;
        return *this;
    }
    template <class N>
    ClassBuilder& Class(std::string name, N C::*member, const ClassDesc& type) {
        assert(type.typeTag() == nullptr || type.typeTag() == TypeTag<N>());
        Add(std::move(name), MemberKind::Class, member).members_.back().classType = &type;
        return *this;
    }
    template <class T>
    ClassBuilder& List(std::string name, std::vector<T> C::*member, const ClassDesc& elementType) {
        assert(elementType.typeTag() == nullptr || elementType.typeTag() == TypeTag<T>());
        MemberDesc& m = Add(std::move(name), MemberKind::List, member).members_.back();
        m.classType = &elementType;
        m.listOps = detail::VectorOps<T>();
        return *this;
    }

    ClassDesc Build() {
        ClassDesc::ResetFn reset = nullptr;
        if constexpr (std::is_default_constructible_v<C> && std::is_move_assignable_v<C>) {
            // The offsets are measured on a real object, through the accessors themselves.
            const C probe{};
            const auto* base = reinterpret_cast<const unsigned char*>(&probe);
            for (MemberDesc& m : members_) {
                m.offset = static_cast<std::int32_t>(
                    static_cast<const unsigned char*>(m.field(&probe)) - base);
            }
            reset = [](void* object) { *static_cast<C*>(object) = C{}; };
        }
        return ClassDesc(std::move(name_), std::move(members_), TypeTag<C>(), reset);
    }

private:
    template <class F>
    ClassBuilder& Add(std::string name, MemberKind kind, F C::*member) {
        MemberDesc m;
        m.name = std::move(name);
        m.kind = kind;
        m.field = detail::MemberAccessor(member);
        members_.push_back(std::move(m));
        return *this;
    }

    std::string name_;
    std::vector<MemberDesc> members_;
};

}  // namespace host::nrbf
