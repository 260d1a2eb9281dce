#pragma once
// Outcome of a storage operation. Storage never throws and never logs by itself:
// the caller decides whether a failure is worth a warning, a fallback or a stop.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace host {

enum class StorageError : std::uint8_t {
    None,
    NotFound,         // the file or folder is not there
    Io,               // the operating system refused (permissions, disk full, ...)
    Format,           // the bytes are not what they should be (damaged or foreign file)
    InvalidArgument,  // a path or name that is never acceptable
};

class StorageStatus {
public:
    StorageStatus() = default;
    static StorageStatus Ok() { return {}; }
    static StorageStatus Fail(StorageError error, std::string message) {
        return StorageStatus(error, std::move(message), std::nullopt);
    }
    /// A format error located at a byte offset of the input.
    static StorageStatus FailAt(std::size_t offset, std::string message) {
        return StorageStatus(StorageError::Format, std::move(message), offset);
    }

    bool ok() const { return error_ == StorageError::None; }
    explicit operator bool() const { return ok(); }
    StorageError error() const { return error_; }
    /// The reason alone, without the offset.
    const std::string& message() const { return message_; }
    /// Byte offset in the input where a format error was found, when known.
    std::optional<std::size_t> offset() const { return offset_; }
    /// "at byte 500 (0x1f4): reason", or just the reason when there is no offset; "ok" on success.
    std::string ToString() const;

private:
    StorageStatus(StorageError error, std::string message, std::optional<std::size_t> offset)
        : error_(error), message_(std::move(message)), offset_(offset) {}

    StorageError error_ = StorageError::None;
    std::string message_;
    std::optional<std::size_t> offset_;
};

/// A value or the status that explains why there is none.
template <class T>
class StorageResult {
public:
    StorageResult(T value) : state_(std::move(value)) {}  // NOLINT: implicit by design
    StorageResult(StorageStatus failure) : state_(std::move(failure)) {}  // NOLINT

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    /// Only valid when ok().
    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    /// Ok() when there is a value.
    StorageStatus status() const {
        return ok() ? StorageStatus::Ok() : std::get<StorageStatus>(state_);
    }

private:
    std::variant<T, StorageStatus> state_;
};

}  // namespace host
