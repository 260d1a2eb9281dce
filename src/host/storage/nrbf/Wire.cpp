/*
 * Turns record, member type and primitive codes into readable names by table lookup. Codes outside
 * a table get a fallback text, so the result is never null, and it points to a literal that
 * callers must not free.
 */
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf::wire {

const char* RecordName(std::uint8_t code) {
    // The position is the code, so the order must follow the Record enum from 0x00 to 0x11.
    static const char* const names[] = {"SerializedStreamHeader",
                                        "ClassWithId",
                                        "SystemClassWithMembers",
                                        "ClassWithMembers",
                                        "SystemClassWithMembersAndTypes",
                                        "ClassWithMembersAndTypes",
                                        "BinaryObjectString",
                                        "BinaryArray",
                                        "MemberPrimitiveTyped",
                                        "MemberReference",
                                        "ObjectNull",
                                        "MessageEnd",
                                        "BinaryLibrary",
                                        "ObjectNullMultiple256",
                                        "ObjectNullMultiple",
                                        "ArraySinglePrimitive",
                                        "ArraySingleObject",
                                        "ArraySingleString"};
    // The bound follows the table's length: 0x11 is the last entry, and 0x12 to 0x14 end as
    // "unknown record".
    if (code < sizeof names / sizeof names[0]) return names[code];
    if (code == 0x15) return "MethodCall";
    if (code == 0x16) return "MethodReturn";
    return "unknown record";
}

const char* BinaryTypeName(std::uint8_t code) {
    static const char* const names[] = {"Primitive",   "String",        "Object",
                                        "SystemClass", "Class",         "ObjectArray",
                                        "StringArray", "PrimitiveArray"};
    // This bound is written by hand and must change together with the table.
    return code < 8 ? names[code] : "unknown type";
}

const char* PrimitiveName(std::uint8_t code) {
    // The "?" entries at 0 and 4 fill codes that the Primitive enum leaves out, keeping Decimal at
    // 5 and Int32 at 8.
    static const char* const names[] = {"?",       "Boolean", "Byte",     "Char",     "?",
                                        "Decimal", "Double",  "Int16",    "Int32",    "Int64",
                                        "SByte",   "Single",  "TimeSpan", "DateTime", "UInt16",
                                        "UInt32",  "UInt64",  "Null",     "String"};
    return code < sizeof names / sizeof names[0] ? names[code] : "?";
}

}  // namespace host::nrbf::wire
