#pragma once
// Any described record as JSON, member by member in declaration order: numbers,
// booleans, strings (null when absent), enums as {"value", "name"} (name null when the
// value has none), nested records as objects, lists as arrays.
#include <nlohmann/json.hpp>

#include "host/storage/nrbf/Description.h"

nlohmann::ordered_json RecordToJson(const host::nrbf::ClassDesc& type, const void* object);
