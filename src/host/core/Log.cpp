/*
 * Passes each log line to the registered sinks, in the order they were added, on the caller's
 * thread. Single texts and joined pieces both end in Write, which makes the text valid UTF-8 once
 * for all sinks. The capture class is itself a sink, registered for as long as it lives, and
 * answers questions from the lines it has stored.
 */
#include "host/core/Log.h"

#include <algorithm>

#include "host/core/Text.h"

namespace host {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    // Built on first use, so a sink can be added even while other files' static objects are being
    // set up.
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Message: return "message";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum, which is named like a plain message.
    return "message";
}

bool Log::Listening() {
    return !Sinks().empty();
}

void Log::WriteJoined(LogLevel level, std::initializer_list<std::string_view> parts) {
    // Per thread, and taken out while the sinks run: a sink may log in turn.
    thread_local std::string buffer;
    std::string line = std::move(buffer);
    // A nested call finds the buffer moved from, with unspecified content, so it must be cleared
    // before the pieces are added.
    line.clear();
    for (std::string_view part : parts) line += part;
    Write(level, line);
    // Hands the string back with its capacity, ready for this thread's next line.
    buffer = std::move(line);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& sinks = Sinks();
    if (sinks.empty()) return;
    // Texts often quote file contents; every sink gets valid UTF-8.
    std::string safe;
    if (!text::IsValidUtf8(text)) {
        safe = text::SafeUtf8(text);
        text = safe;
    }
    // Indexed, not iterated: a sink may remove itself while being called.
    for (size_t i = 0; i < sinks.size(); ++i) sinks[i].sink(level, text);
}

int Log::AddSink(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    // An id that is not in the list removes nothing; the other sinks keep their order.
    sinks.erase(
        std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
        sinks.end());
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // removes the sink.
    id_ = Log::AddSink([this](LogLevel l, std::string_view t) {
        lines_.push_back({l, std::string(t)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.level == level; }));
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
    // Matches anywhere in a line, unlike Count, which compares whole texts: "door" is found in
    // "door opened".
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace host
