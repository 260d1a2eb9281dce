/*
 * Indexes JSON text in one pass into a flat list of tokens in text order, instead of building a
 * tree. Scan runs ScanValues, which hands strings and numbers to ScanString and ScanNumber; the
 * document parser is called only to word the error when the text is refused. JsonValue then reads
 * tokens by index. Numbers are converted during the scan, while strings stay as offsets into the
 * text and are unescaped on reading, so the caller's text must outlive the scan and its values.
 * The reading side does not repeat the syntax checks, because the scan has made them.
 */
#include "host/reflect/JsonScan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "host/reflect/JsonText.h"

namespace host::json_text {

namespace {

using Kind = JsonValue::Kind;

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Bytes a string's fast loop must stop at: the quote, the backslash, control bytes
// and the first byte of a multi-byte UTF-8 sequence.
struct StopTable {
    bool stop[256] = {};
    constexpr StopTable() {
        for (int c = 0; c < 0x20; ++c) stop[c] = true;
        for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
        stop[static_cast<unsigned char>('"')] = true;
        stop[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr StopTable kStop;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits at `p` (which has at least 4 bytes), or -1.
int Hex4(const char* p) {
    int v = 0;
    for (int k = 0; k < 4; ++k) {
        const int d = HexDigit(p[k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Length of the well-formed UTF-8 sequence starting at text[at] (a byte >= 0x80), 0 if
// it is not one (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    // Bytes past the end read as 0, which is no continuation byte, so a sequence cut off by the
    // end of the text fails without a check of its own.
    auto byte = [&](std::size_t k) -> unsigned {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
    };
    auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        const unsigned b = byte(k);
        return b >= lo && b <= hi;
    };
    const unsigned b0 = byte(0);
    // The lead bytes C0 and C1 are left out because they could only start overlong forms of ASCII
    // characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
    // After E0 a second byte below A0 would encode a code point that fits in two bytes.
    if (b0 == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    // ED followed by A0 or more would be a surrogate, D800 to DFFF.
    if (b0 == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    // After F0 a second byte below 90 would encode a code point that fits in three bytes.
    if (b0 == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b0 >= 0xF1 && b0 <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    // F4 followed by 90 or more would pass U+10FFFF.
    if (b0 == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// Puts six bits in each following byte and the rest in the first. U+20AC takes the three-byte
// branch: E0 | 2, 80 | 02, 80 | 2C, which is E2 82 AC.
void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// --- scanning ---------------------------------------------------------------------------

bool JsonScan::Scan(std::string_view text, const std::string& label, std::string& error) {
    tokens_.clear();
    text_ = text;
    // Tokens hold offsets and indexes in 32 bits, so longer text could not be addressed.
    if (text.size() >= std::numeric_limits<uint32_t>::max()) {
        error = (label.empty() ? "" : label + ": ") + "the file is larger than 4 GB";
        return false;
    }
    // Content runs 10 to 13 bytes a value, dense generated levels 4 or 5; growing the
    // index would copy it, while pages reserved and never written cost nothing.
    tokens_.reserve(text.size() / 4 + 16);
    std::size_t at = 0;
    if (ScanValues(at)) return true;
    // A refused text leaves no tokens, so a half-built index is not left behind.
    tokens_.clear();
    // Refused: the document parser words the message, so it reads as it always has.
    nlohmann::json ignored;
    // The parser's verdict does not change the result. If it accepts what the scan refused, the
    // message is built here from the place where the scan stopped, and the text is still refused.
    if (!Parse(text, label, ignored, error)) return false;
    error = (label.empty() ? "" : label + ": ") + "invalid JSON at " + Place(text, at) +
            ": not valid JSON; near " + Excerpt(text, at);
    return false;
}

// Walks the text with an explicit stack of open containers instead of recursion, so deep nesting
// uses heap memory and not the call stack. Each turn of the outer loop reads one value; for an
// object it then reads the key of the next member before going round again. On failure, at stays
// near the offending text for the error message.
bool JsonScan::ScanValues(std::size_t& at) {
    const std::string_view s = text_;
    const std::size_t n = s.size();
    auto skipSpace = [&] {
        while (at < n && IsSpace(s[at])) ++at;
    };
    // Skips a UTF-8 byte order mark.
    if (n >= 3 && static_cast<unsigned char>(s[0]) == 0xEF &&
        static_cast<unsigned char>(s[1]) == 0xBB && static_cast<unsigned char>(s[2]) == 0xBF)
        at = 3;
    std::vector<uint32_t> open;  // the containers not yet closed, innermost last
    skipSpace();
    for (;;) {
        // A value at `at`.
        if (at >= n) return false;
        const uint32_t index = static_cast<uint32_t>(tokens_.size());
        // This reference is good only until the next emplace_back, which may move the tokens. For
        // the same reason open holds indexes and not pointers.
        Token& t = tokens_.emplace_back();
        t.escaped = false;
        // Right for scalars and empty containers; a container with content gets its final value
        // when it closes.
        t.next = index + 1;
        const char c = s[at];
        bool closed = true;
        if (c == '{' || c == '[') {
            t.kind = c == '{' ? Kind::Object : Kind::Array;
            t.count = 0;
            ++at;
            skipSpace();
            // An empty container is complete at once and is never pushed. Checking here also means
            // that a closing bracket after a comma, as in [1,], is read as a value and refused.
            if (at < n && s[at] == (c == '{' ? '}' : ']')) {
                ++at;
            } else {
                open.push_back(index);
                closed = false;
            }
        } else if (c == '"') {
            t.kind = Kind::String;
            if (!ScanString(at, t)) return false;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            if (!ScanNumber(at, t)) return false;
        } else if (s.compare(at, 4, "true") == 0) {
            t.kind = Kind::True;
            at += 4;
        } else if (s.compare(at, 5, "false") == 0) {
            t.kind = Kind::False;
            at += 5;
        } else if (s.compare(at, 4, "null") == 0) {
            t.kind = Kind::Null;
            at += 4;
        } else {
            return false;
        }
        if (!closed) {
            if (tokens_[open.back()].kind == Kind::Array) continue;  // its first element
        } else {
            // The value is complete: count it and find what follows it.
            for (;;) {
                skipSpace();
                // The document parser takes a NUL byte between values for the end of the
                // text, and so does the index: what follows it is never read.
                if (open.empty()) return at == n || s[at] == '\0';
                Token& parent = tokens_[open.back()];
                // Counts elements or members, not tokens: {"a":1} takes three tokens, for the
                // object, the key and the value, but its count is 1.
                ++parent.count;
                const char close = parent.kind == Kind::Object ? '}' : ']';
                if (at < n && s[at] == ',') {
                    ++at;
                    skipSpace();
                    break;
                }
                if (at < n && s[at] == close) {
                    ++at;
                    // The index just past everything inside the container, so it can be stepped
                    // over whole. In [1,[2,3],4] the inner array is token 2 and its next is 5, the
                    // token of the 4.
                    parent.next = static_cast<uint32_t>(tokens_.size());
                    open.pop_back();
                    // Closing a container completes a value of the one around it, so the loop
                    // repeats for the parent.
                    continue;
                }
                return false;
            }
            if (tokens_[open.back()].kind == Kind::Array) continue;  // the next element
        }
        // A member of the innermost object: its key, a colon, then its value.
        if (at >= n || s[at] != '"') return false;
        Token& key = tokens_.emplace_back();
        key.kind = Kind::String;
        key.escaped = false;
        key.next = static_cast<uint32_t>(tokens_.size());
        if (!ScanString(at, key)) return false;
        skipSpace();
        if (at >= n || s[at] != ':') return false;
        ++at;
        skipSpace();
    }
}

// Expects at on the opening quote and moves it past the closing one only on success. The token
// records the raw bytes between the quotes; escapes are checked here but left undecoded.
bool JsonScan::ScanString(std::size_t& at, Token& t) {
    const std::string_view s = text_;
    const std::size_t n = s.size();
    std::size_t p = at + 1;
    t.str.begin = static_cast<uint32_t>(p);
    for (;;) {
        while (p < n && !kStop.stop[static_cast<unsigned char>(s[p])]) ++p;
        if (p >= n) return false;
        const unsigned char c = static_cast<unsigned char>(s[p]);
        if (c == '"') break;
        // JSON does not allow unescaped control characters in a string.
        if (c < 0x20) return false;
        if (c >= 0x80) {
            const std::size_t len = Utf8Length(s, p);
            if (len == 0) return false;
            p += len;
            continue;
        }
        // A backslash escape.
        t.escaped = true;
        if (p + 1 >= n) return false;
        const char e = s[p + 1];
        if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' ||
            e == 't') {
            p += 2;
            continue;
        }
        if (e != 'u' || p + 6 > n) return false;
        const int u = Hex4(s.data() + p + 2);
        // A low surrogate may only come second in a pair, so one standing first is refused.
        if (u < 0 || (u >= 0xDC00 && u <= 0xDFFF)) return false;
        p += 6;
        if (u >= 0xD800 && u <= 0xDBFF) {  // must be followed by a low surrogate
            if (p + 6 > n || s[p] != '\\' || s[p + 1] != 'u') return false;
            const int low = Hex4(s.data() + p + 2);
            // Also catches the -1 that Hex4 gives for a bad digit.
            if (low < 0xDC00 || low > 0xDFFF) return false;
            p += 6;
        }
    }
    t.str.length = static_cast<uint32_t>(p - t.str.begin);
    at = p + 1;
    return true;
}

bool JsonScan::ScanNumber(std::size_t& at, Token& t) {
    const std::string_view s = text_;
    const std::size_t n = s.size();
    const std::size_t start = at;
    std::size_t p = at;
    auto digit = [&](std::size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    const bool negative = s[p] == '-';
    if (negative) ++p;
    if (!digit(p)) return false;
    // A leading zero stands alone. In 01 the number ends after the 0, and ScanValues then refuses
    // the 1, which is neither a comma nor a closing bracket.
    if (s[p] == '0') {
        ++p;
    } else {
        while (digit(p)) ++p;
    }
    bool integer = true;
    if (p < n && s[p] == '.') {
        ++p;
        if (!digit(p)) return false;
        while (digit(p)) ++p;
        integer = false;
    }
    if (p < n && (s[p] == 'e' || s[p] == 'E')) {
        ++p;
        if (p < n && (s[p] == '+' || s[p] == '-')) ++p;
        if (!digit(p)) return false;
        while (digit(p)) ++p;
        integer = false;
    }
    at = p;
    const char* first = s.data() + start;
    const char* last = s.data() + p;
    // Integers that fit 64 bits stay integers; others become doubles, as they do in
    // the document parser.
    if (integer) {
        // Negative numbers go to a signed type and the others to an unsigned one: -5 becomes Int
        // and 5 Unsigned. 18446744073709551616 is one too large for 64 bits, so it falls through
        // to the double below.
        if (negative) {
            int64_t v = 0;
            if (std::from_chars(first, last, v).ec == std::errc{}) {
                t.kind = Kind::Int;
                t.i = v;
                return true;
            }
        } else {
            uint64_t v = 0;
            if (std::from_chars(first, last, v).ec == std::errc{}) {
                t.kind = Kind::Unsigned;
                t.u = v;
                return true;
            }
        }
    }
    t.kind = Kind::Float;
    double d = 0;
    const auto r = std::from_chars(first, last, d);
    // from_chars gives the same error for too large and too small; strtod tells them apart by
    // returning infinity or a value at or near zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Past the range (refused below) or below it (a denormal or zero, as strtod says).
        const std::string copy(first, last);
        d = std::strtod(copy.c_str(), nullptr);
    } else if (r.ec != std::errc{}) {
        return false;
    }
    // 1e400 is refused here while 1e-400 is kept as 0. Since at has already moved past the number,
    // it is set back so that the message points at its start.
    if (!std::isfinite(d)) {
        at = start;
        return false;
    }
    t.d = d;
    return true;
}

// --- values -----------------------------------------------------------------------------

int64_t JsonValue::AsInt64() const {
    const auto& t = scan_->tokens_[index_];
    return t.kind == Kind::Unsigned ? static_cast<int64_t>(t.u) : t.i;
}

// Converts without a range check, so an Int of -1 comes back as 18446744073709551615.
uint64_t JsonValue::AsUint64() const {
    const auto& t = scan_->tokens_[index_];
    return t.kind == Kind::Int ? static_cast<uint64_t>(t.i) : t.u;
}

// Integers above 2^53 may be rounded, as a double cannot hold all of them exactly.
double JsonValue::AsDouble() const {
    const auto& t = scan_->tokens_[index_];
    if (t.kind == Kind::Int) return static_cast<double>(t.i);
    if (t.kind == Kind::Unsigned) return static_cast<double>(t.u);
    return t.d;
}

// The result points into the scanned text when the string has no escapes, and into buffer
// otherwise. It is valid only as long as both are alive and the buffer is unchanged.
std::string_view JsonValue::AsView(std::string& buffer) const {
    const auto& t = scan_->tokens_[index_];
    const std::string_view raw = scan_->text_.substr(t.str.begin, t.str.length);
    if (!t.escaped) return raw;
    buffer.clear();
    Unescape(raw, buffer);
    return buffer;
}

std::string JsonValue::AsString() const {
    std::string buffer;
    const std::string_view v = AsView(buffer);
    // Equal pointers mean that AsView decoded into the buffer, which can then be moved out;
    // otherwise the view is of the text and must be copied.
    return v.data() == buffer.data() ? std::move(buffer) : std::string(v);
}

JsonValue JsonValue::find(std::string_view key) const {
    // A value that is not an object gives the same empty result as a key that is not there, so
    // lookups can be chained without checking each step's kind.
    if (!is_object()) return {};
    JsonValue found;  // of a key written twice the last, as in the document parser
    for (auto it = begin(), e = end(); it != e; ++it)
        if (it.keyValue().Equals(key)) found = it.value();
    return found;
}

namespace {

// Deeper than any reader of a document value looks; what lies below reads as null.
constexpr int kMaxDocumentDepth = 256;

// Copies the value and all below it into a document. It recurses once per level, so the depth
// limit also bounds the stack, which the scan itself does not do; an array or object at the limit
// comes out empty.
nlohmann::json ToDocumentAt(const JsonValue& v, int depth) {
    switch (v.kind()) {
        case Kind::Null: return nullptr;
        case Kind::False: return false;
        case Kind::True: return true;
        case Kind::Int: return v.AsInt64();
        case Kind::Unsigned: return v.AsUint64();
        case Kind::Float: return v.AsDouble();
        case Kind::String: return v.AsString();
        case Kind::Array: {
            nlohmann::json a = nlohmann::json::array();
            if (depth < kMaxDocumentDepth)
                for (JsonValue e : v) a.push_back(ToDocumentAt(e, depth + 1));
            return a;
        }
        case Kind::Object: {
            nlohmann::json o = nlohmann::json::object();
            if (depth < kMaxDocumentDepth)
                for (auto it = v.begin(); it != v.end(); ++it)
                    o[it.key()] = ToDocumentAt(it.value(), depth + 1);
            return o;
        }
    }
    return nullptr;
}

}  // namespace

nlohmann::json JsonValue::ToDocument() const {
    return ToDocumentAt(*this, 0);
}

// Appends to out without clearing it. The raw text must have passed ScanString: the byte after a
// backslash, the four hex digits and the second half of a surrogate pair are read with no checks.
void Unescape(std::string_view raw, std::string& out) {
    out.reserve(out.size() + raw.size());
    for (std::size_t p = 0; p < raw.size();) {
        const std::size_t slash = raw.find('\\', p);
        if (slash == std::string_view::npos) {
            out.append(raw.substr(p));
            break;
        }
        out.append(raw.substr(p, slash - p));
        const char e = raw[slash + 1];
        p = slash + 2;
        switch (e) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t cp = static_cast<uint32_t>(Hex4(raw.data() + p));
                p += 4;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    const uint32_t low = static_cast<uint32_t>(Hex4(raw.data() + p + 2));
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    // Passes the second escape whole: backslash, u and four digits.
                    p += 6;
                }
                AppendUtf8(cp, out);
                break;
            }
            default: out += e; break;  // '"', '\\' and '/'
        }
    }
}

}  // namespace host::json_text
