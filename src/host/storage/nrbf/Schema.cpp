/*
 * Supplies wire types for class records that carry member names only. SchemaSearch hands its roots
 * to Layouts, which walks the class descriptions and tests each one as the class itself, as the
 * element of a list, and as the user of an enumeration. The first match picks one of three layout
 * functions, which write the types into the caller's members in place. Names must therefore be
 * filled in beforehand, and after a failure some members may already have been changed.
 */
#include "host/storage/nrbf/Schema.h"

#include <algorithm>
#include <vector>

#include "host/storage/nrbf/Utf8.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf {
namespace {

using namespace wire;

struct Layouts {
    std::span<const ClassDesc* const> roots;

    // Visits every class reachable from the roots (each once) until `visit` says stop.
    template <class F>
    bool Walk(F&& visit) const {
        std::vector<const ClassDesc*> seen;
        std::vector<const ClassDesc*> todo(roots.begin(), roots.end());
        while (!todo.empty()) {
            const ClassDesc* c = todo.back();
            todo.pop_back();
            // Descriptions can refer back to each other, and a class can be queued twice before
            // its first visit. Checking on removal handles both and lets the loop end.
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            if (visit(*c)) return true;
            for (const MemberDesc& m : c->members()) {
                // For a list member this is the element class, so classes held only in lists are
                // reached too.
                if (m.classType != nullptr) todo.push_back(m.classType);
            }
        }
        return false;
    }

    StorageStatus operator()(std::string_view name, std::span<MemberInfo> members) const {
        // Stays as the answer if the walk ends without a match.
        StorageStatus result = StorageStatus::Fail(
            StorageError::Format,
            "class " + Quote(name) + " comes without member types and is not a known record");
        Walk([&](const ClassDesc& c) {
            if (c.name() == name) {
                // A match stops the walk even when the layout fails, so its more precise error is
                // returned.
                result = ClassLayout(c, members);
                return true;
            }
            // Lists have no description of their own and are recognised by the name of their
            // element class.
            if (ListElementName(name) == c.name()) {
                result = ListLayout(members);
                return true;
            }
            for (const MemberDesc& m : c.members()) {
                if (m.kind == MemberKind::Enum && m.enumType->name == name) {
                    result = EnumLayout(name, members);
                    return true;
                }
            }
            return false;
        });
        return result;
    }

    static void Set(MemberInfo& info, std::uint8_t binaryType, std::uint8_t primitive = 0) {
        info.binaryType = binaryType;
        info.primitive = primitive;
    }

    // Matches by name, so the record's member order is free. An unknown member is an error, but a
    // described member absent from the record is not reported here.
    static StorageStatus ClassLayout(const ClassDesc& c, std::span<MemberInfo> members) {
        for (MemberInfo& info : members) {
            const int i = c.IndexOf(info.name);
            if (i < 0) {
                return StorageStatus::Fail(StorageError::Format,
                                           "member " + Quote(info.name) + " of " + Quote(c.name()) +
                                               " comes without a type and is unknown");
            }
            const MemberKind kind = c.members()[static_cast<std::size_t>(i)].kind;
            if (kind == MemberKind::Int32)
                Set(info, kPrimitive, kInt32);
            else if (kind == MemberKind::Bool)
                Set(info, kPrimitive, kBoolean);
            else
                Set(info, kObject);
        }
        return StorageStatus::Ok();
    }

    static StorageStatus ListLayout(std::span<MemberInfo> members) {
        for (MemberInfo& info : members) {
            if (info.name == "_items")
                Set(info, kObject);
            else if (info.name == "_size" || info.name == "_version")
                Set(info, kPrimitive, kInt32);
            else
                return StorageStatus::Fail(StorageError::Format,
                                           "unknown List member " + Quote(info.name));
        }
        return StorageStatus::Ok();
    }

    static StorageStatus EnumLayout(std::string_view name, std::span<MemberInfo> members) {
        // The size test comes first, so members[0] is not read from an empty span.
        if (members.size() != 1 || members[0].name != kEnumValueMember) {
            return StorageStatus::Fail(
                StorageError::Format,
                "enumeration " + Quote(name) + " must have the single member value__");
        }
        Set(members[0], kPrimitive, kInt32);
        return StorageStatus::Ok();
    }
};

}  // namespace

StorageStatus SchemaSearch::operator()(std::string_view className,
                                       std::span<MemberInfo> members) const {
    return Layouts{roots}(className, members);
}

}  // namespace host::nrbf
