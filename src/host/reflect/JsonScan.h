#pragma once
// A fast, strict reader of content JSON (scenes and prefabs): one pass over the text
// builds a flat index of its values (16 bytes a value, no tree, no allocation per
// value); `JsonValue` then walks that index where the reader wants, in any order.
// Strings are views into the text until asked for; numbers are parsed once.
//
// It accepts exactly the texts the document parser accepts (RFC 8259, a leading
// UTF-8 byte order mark, numbers within the double range); for a text it refuses,
// `Scan` hands back json_text::Parse's message, so an invalid file reads as before:
//   "scenes/Chapter3.json: invalid JSON at line 4, column 17 (byte 93): ..."
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace host::json_text {

class JsonScan;

/// One value of a scanned text. Cheap to copy; valid while its `JsonScan` lives.
class JsonValue {
public:
    enum class Kind : uint8_t { Null, False, True, Int, Unsigned, Float, String, Array, Object };

    /// An invalid value (a member not found): it reads as null, empty.
    JsonValue() = default;
    JsonValue(const JsonScan* scan, uint32_t index) : scan_(scan), index_(index) {}

    Kind kind() const;
    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::False || kind() == Kind::True; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }
    bool is_number() const { return kind() >= Kind::Int && kind() <= Kind::Float; }
    /// A number written without fraction or exponent that fits 64 bits, as the
    /// document parser tells them apart: non-negative ones are also "unsigned".
    bool is_number_integer() const { return kind() == Kind::Int || kind() == Kind::Unsigned; }
    bool is_number_unsigned() const { return kind() == Kind::Unsigned; }

    bool AsBool() const { return kind() == Kind::True; }
    int64_t AsInt64() const;    ///< of an integer (an unsigned one wraps, as a cast does)
    uint64_t AsUint64() const;  ///< of an integer
    double AsDouble() const;    ///< of any number
    /// A string's text with its escapes decoded.
    std::string AsString() const;
    /// A string's text, decoded into `buffer` only when it has escapes.
    std::string_view AsView(std::string& buffer) const;
    /// True when this string's decoded text is `s`.
    bool Equals(std::string_view s) const;

    /// Elements of an array or members of an object (0 for any other value).
    std::size_t size() const;

    /// Iterates an array's elements or an object's members (key() and value()).
    class Iterator {
    public:
        Iterator(const JsonScan* scan, uint32_t at, bool members)
            : scan_(scan), at_(at), members_(members) {}
        JsonValue value() const { return {scan_, members_ ? at_ + 1 : at_}; }
        JsonValue operator*() const { return value(); }
        /// Of an object member: its key as a string value.
        JsonValue keyValue() const { return {scan_, at_}; }
        std::string key() const { return keyValue().AsString(); }
        Iterator& operator++();
        bool operator==(const Iterator& o) const { return at_ == o.at_; }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }

    private:
        const JsonScan* scan_;
        uint32_t at_;
        bool members_;
    };
    Iterator begin() const;
    Iterator end() const;

    /// The member `key` of an object (the last, if the key is written twice); an invalid
    /// value (`!valid()`) when it has none.
    JsonValue find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).valid(); }
    /// The member `key`, which must exist.
    JsonValue operator[](std::string_view key) const { return find(key); }
    bool valid() const { return scan_ != nullptr; }

    /// A copy as a document value, for the readers that take one (small values only).
    nlohmann::json ToDocument() const;

private:
    const JsonScan* scan_ = nullptr;
    uint32_t index_ = 0;
};

/// The index of one text. The text must outlive it.
class JsonScan {
public:
    /// Scans `text`; false with `error` as json_text::Parse words it ("<label>: invalid
    /// JSON at ...") when the text is not JSON.
    bool Scan(std::string_view text, const std::string& label, std::string& error);
    JsonValue root() const { return {this, 0}; }

private:
    friend class JsonValue;
    struct Token {
        JsonValue::Kind kind;
        bool escaped;   // a string with backslash escapes
        uint32_t next;  // index of the value after this one and all it holds
        union {
            struct {
                uint32_t begin, length;  // a string's bytes between the quotes
            } str;
            uint32_t count;  // elements or members of a container
            int64_t i;
            uint64_t u;
            double d;
        };
    };
    bool ScanValues(std::size_t& at);
    bool ScanString(std::size_t& at, Token& t);
    bool ScanNumber(std::size_t& at, Token& t);

    std::string_view text_;
    std::vector<Token> tokens_;
};

// The accessors a reader calls for every value, inline.

inline JsonValue::Kind JsonValue::kind() const {
    return scan_ ? scan_->tokens_[index_].kind : Kind::Null;  // a member not found reads as null
}

inline bool JsonValue::Equals(std::string_view s) const {
    const auto& t = scan_->tokens_[index_];
    if (!t.escaped)
        return t.str.length == s.size() && scan_->text_.compare(t.str.begin, t.str.length, s) == 0;
    std::string buffer;
    return AsView(buffer) == s;
}

inline std::size_t JsonValue::size() const {
    return is_array() || is_object() ? scan_->tokens_[index_].count : 0;
}

inline JsonValue::Iterator& JsonValue::Iterator::operator++() {
    at_ = scan_->tokens_[members_ ? at_ + 1 : at_].next;
    return *this;
}

inline JsonValue::Iterator JsonValue::begin() const {
    return {scan_, scan_ ? index_ + 1 : 0, is_object()};
}

inline JsonValue::Iterator JsonValue::end() const {
    return {scan_, scan_ ? scan_->tokens_[index_].next : 0, is_object()};
}

/// Decodes the JSON string body `raw` (between the quotes, already checked) into `out`.
void Unescape(std::string_view raw, std::string& out);

}  // namespace host::json_text
