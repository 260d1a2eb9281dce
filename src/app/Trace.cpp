/*
 * Turns game events into one JSON object each for the trace file and, where an event has words for
 * it, one stamped text line for the console. An event method returns early when nothing listens,
 * then calls Begin, adds members with Str, Int, Num, Bool or Vec, builds the console text with Say
 * and Append, and ends with Emit, which writes both. The buffers json_ and line_ are shared by all
 * events, so Begin must come first and one event must reach Emit before the next starts.
 */
#include "app/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "host/core/Text.h"
#include "host/core/Time.h"

namespace {

// Rounds to steps of 1/scale, halves away from zero: 1.236 with scale 100 becomes 124 / 100 =
// 1.24. NaN and infinity pass through, and Number then writes them as null.
double Round(double v, double scale) {
    return std::round(v * scale) / scale;
}

}  // namespace

// The console is stored before the file is tried, so it still takes events after a failed open.
// The stream is only borrowed and must outlive the last event. An existing trace file is emptied.
bool Trace::Open(const std::string& path, std::ostream* console, std::string& error) {
    console_ = console;
    if (path.empty()) return true;
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        error = "cannot write the trace file " + path;
        return false;
    }
    return true;
}

void Trace::Begin(std::string_view event) {
    json_.clear();
    json_.push_back('{');
    // An event that never calls Say must not print the text of the one before; Emit skips the
    // console when this stays empty.
    line_.clear();
    Str("event", event);
}

void Trace::Key(std::string_view key) {
    // A size of 1 means only the opening brace is there, so the first member gets no comma. Keys
    // are written unescaped and must be plain names.
    if (json_.size() > 1) json_ += ',';
    json_ += '"';
    json_ += key;
    json_ += "\":";
}

void Trace::Str(std::string_view key, std::string_view value) {
    Key(key);
    // Names and paths may come from damaged files: bad bytes are written as text.
    std::string safe;
    // The view now points into safe, which is declared outside the condition so that it lives
    // through the loop below.
    if (!host::text::IsValidUtf8(value)) value = safe = host::text::SafeUtf8(value);
    json_ += '"';
    for (const char c : value) {
        switch (c) {
            case '"': json_ += "\\\""; break;
            case '\\': json_ += "\\\\"; break;
            case '\n': json_ += "\\n"; break;
            case '\r': json_ += "\\r"; break;
            case '\t': json_ += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    json_ += esc;
                } else {
                    json_ += c;
                }
        }
    }
    json_ += '"';
}

void Trace::Int(std::string_view key, long value) {
    Key(key);
    // The longest 64-bit value takes 20 characters with its sign. No terminating zero is written,
    // so the length comes from the end pointer.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    json_.append(digits, static_cast<std::size_t>(end - digits));
}

void Trace::Number(double value) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(value)) {
        json_ += "null";
        return;
    }
    char digits[32];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    json_.append(digits, static_cast<std::size_t>(end - digits));
    // Written as a floating-point number, as readers of earlier traces saw it.
    if (std::string_view(digits, end).find_first_of(".e") == std::string_view::npos) json_ += ".0";
}

void Trace::Num(std::string_view key, double value) {
    Key(key);
    Number(value);
}

void Trace::Bool(std::string_view key, bool value) {
    Key(key);
    json_ += value ? "true" : "false";
}

void Trace::Vec(std::string_view key, const float v[3], double scale) {
    Key(key);
    // The key is already written, so a value must follow; a null vector, such as a missing enemy,
    // keeps its member as null.
    if (v == nullptr) {
        json_ += "null";
        return;
    }
    json_ += '[';
    for (int i = 0; i < 3; ++i) {
        if (i > 0) json_ += ',';
        Number(Round(v[i], scale));
    }
    json_ += ']';
}

void Trace::Append(long v) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    line_.append(digits, static_cast<std::size_t>(end - digits));
}

void Trace::Emit() {
    const double t = host::Time::timeAsDouble();
    Num("time", Round(t, 1000.0));
    Int("frame", host::Time::frameCount());
    json_ += "}\n";
    if (file_.is_open()) {
        file_.write(json_.data(), static_cast<std::streamsize>(json_.size()));
        // The error state would otherwise stay set and make every later write fail at once.
        if (!file_) file_.clear();  // a failed write loses this line, not the run
    }
    if (console_ && !line_.empty()) {
        char stamp[32];
        // A time of 12.5 gives "[  12.50] ", so the texts line up. A negative result from snprintf
        // would turn into a huge size, hence the lower bound of 0 below.
        const int n = std::snprintf(stamp, sizeof stamp, "[%7.2f] ", t);
        out_.assign(stamp, static_cast<std::size_t>(std::max(n, 0)));
        if (host::text::IsValidUtf8(line_)) {
            out_ += line_;
        } else {
            out_ += host::text::SafeUtf8(line_);
        }
        out_ += '\n';
        console_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
        console_->flush();
    }
}

void Trace::SceneLoaded(std::string_view name, int buildIndex) {
    if (!active()) return;
    Begin("scene");
    Str("name", name);
    Int("buildIndex", buildIndex);
    Say("scene ", name, " (", long{buildIndex}, ")");
    Emit();
}

void Trace::GameState(std::string_view state) {
    if (!active()) return;
    Begin("state");
    Str("state", state);
    Say("game state ", state);
    Emit();
}

void Trace::Darkness(bool on) {
    if (!active()) return;
    Begin("darkness");
    Bool("on", on);
    Say(on ? "darkness falls" : "darkness lifts");
    Emit();
}

void Trace::StoryState(std::string_view name, int value) {
    if (!active()) return;
    Begin("story");
    Str("state", name);
    Int("value", value);
    Say("story ", name, " (", long{value}, ")");
    Emit();
}

void Trace::LogLine(std::string_view level, std::string_view text) {
    if (!active()) return;
    Begin("log");
    Str("level", level);
    Str("text", text);
    Say(level, ": ", text);
    Emit();
}

void Trace::FileWritten(std::string_view path) {
    if (!active()) return;
    Begin("file");
    Str("path", path);
    Say("saved ", path);
    Emit();
}

// The file gets hundredths and the console tenths: 3.14159 is 3.14 in the one and 3.1 in the
// other.
void Trace::Teleport(float x, float y, float z) {
    if (!active()) return;
    const float at[3] = {x, y, z};
    Begin("teleport");
    Vec("position", at, 100.0);
    char where[96];
    std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", x, y, z);
    Say("the enemy appears at ", std::string_view(where));
    Emit();
}

void Trace::End(int frames, double seconds) {
    if (!active()) return;
    Begin("end");
    Int("frames", frames);
    Num("seconds", Round(seconds, 1000.0));
    Say("end after ", long{frames}, " frames");
    Emit();
}

void Trace::Sound(std::string_view clip, std::string_view path, int source, bool oneShot) {
    if (!active()) return;
    Begin("sound");
    Str("clip", clip);
    Str("path", path);
    Int("source", source);
    Bool("oneShot", oneShot);
    Say(oneShot ? "one-shot " : "sound ", clip, " on ", path);
    Emit();
}

void Trace::Active(std::string_view path, bool on) {
    if (!active()) return;
    Begin("active");
    Str("path", path);
    Bool("active", on);
    Say(on ? "switched on " : "switched off ", path);
    Emit();
}

void Trace::Life(float life) {
    if (!active()) return;
    // Rounded once for both outputs, so they show the same figure: 73.26 gives 73.3 in each.
    const double rounded = Round(life, 10.0);
    Begin("life");
    Num("life", rounded);
    char text[48];
    std::snprintf(text, sizeof text, "life %g", rounded);
    Say(std::string_view(text));
    Emit();
}

void Trace::Interact(std::string_view path, std::string_view kind, std::string_view outcome,
                     const char* reason) {
    if (!active()) return;
    Begin("interact");
    Str("path", path);
    Str("kind", kind);
    Str("outcome", outcome);
    if (reason) Str("reason", reason);
    Say("interaction ", path, " (", kind, ") ", outcome);
    // Added after Say, because Say clears line_ first. Without a reason, neither the member nor
    // the colon is written.
    if (reason) {
        Append(": ");
        Append(reason);
    }
    Emit();
}

void Trace::Advert(std::string_view step) {
    if (!active()) return;
    Begin("advert");
    Str("step", step);
    Say("advert ", step);
    Emit();
}

void Trace::Sample(const float player[3], const float view[3], const float* enemy) {
    // Tests the file and not active(): a sample has no console text, so with a console alone the
    // work would be for nothing.
    if (!file_.is_open()) return;
    Begin("sample");
    Vec("player", player, 1000.0);
    Vec("view", view, 1000.0);
    Vec("enemy", enemy, 1000.0);
    Emit();
}

void Trace::Autoplay(std::string_view chapter, int step, int of, std::string_view what,
                     std::string_view outcome, std::string_view detail) {
    if (!active()) return;
    Begin("autoplay");
    Str("chapter", chapter);
    Int("step", step);
    Int("of", of);
    Str("what", what);
    Str("outcome", outcome);
    if (!detail.empty()) Str("detail", detail);
    Say("autoplay ", chapter, " ");
    // Step 2 of 5 reads "autoplay menu 2/5 use Door: done". With 0 of 0 the counter is left out
    // here, while the JSON still carries both numbers.
    if (of > 0) {
        Append(long{step});
        Append("/");
        Append(long{of});
        Append(" ");
    }
    Append(what);
    Append(": ");
    Append(outcome);
    if (!detail.empty()) {
        Append(" (");
        Append(detail);
        Append(")");
    }
    Emit();
}
