/*
 * Turns a status into one line of text, with any byte offset in decimal and hexadecimal before the
 * message.
 */
#include "host/storage/StorageStatus.h"

#include <cstdio>

namespace host {

std::string StorageStatus::ToString() const {
    if (ok()) return "ok";
    if (!offset_) return message_;
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%zx", *offset_);
    return "at byte " + std::to_string(*offset_) + " (" + hex + "): " + message_;
}

}  // namespace host
