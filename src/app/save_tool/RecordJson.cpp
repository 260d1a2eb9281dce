/*
 * Walks a record through its class description and builds JSON from raw field addresses.
 * RecordToJson visits the members and MemberToJson converts each by its kind, calling RecordToJson
 * again for nested records and list elements. The description must match the object's real type,
 * since the pointers are cast without a check.
 */
#include "app/save_tool/RecordJson.h"

#include <cstring>

using host::nrbf::MemberKind;

namespace {

nlohmann::ordered_json MemberToJson(const host::nrbf::MemberDesc& m, const void* field) {
    switch (m.kind) {
        case MemberKind::Int32: return *static_cast<const int32_t*>(field);
        case MemberKind::Bool: return *static_cast<const bool*>(field);
        case MemberKind::String: {
            const auto& s = *static_cast<const std::optional<std::string>*>(field);
            return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
        }
        case MemberKind::Enum: {
            int32_t value;
            // The bytes are copied because the field has its own enum type; reading it through an
            // int32_t pointer would break the aliasing rules.
            std::memcpy(&value, field, sizeof value);
            const auto name = m.enumType->NameOf(value);
            return {{"value", value},
                    {"name", name ? nlohmann::ordered_json(std::string(*name)) : nullptr}};
        }
        case MemberKind::Class: return RecordToJson(*m.classType, field);
        case MemberKind::List: {
            auto list = nlohmann::ordered_json::array();
            const std::size_t n = m.listOps->size(field);
            for (std::size_t i = 0; i < n; ++i) {
                list.push_back(RecordToJson(*m.classType, m.listOps->at(field, i)));
            }
            return list;
        }
    }
    return nullptr;
}

}  // namespace

nlohmann::ordered_json RecordToJson(const host::nrbf::ClassDesc& type, const void* object) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // The ordered JSON type keeps insertion order, hence declaration order.
    for (const auto& m : type.members()) out[m.name] = MemberToJson(m, m.field(object));
    return out;
}
