#pragma once
// The game's debug log: three levels, any number of sinks (console, trace file,
// test capture). Texts reach the sinks unchanged when they are valid UTF-8, with
// invalid bytes written as "\xNN" otherwise.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel : int32_t { Message = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// The pieces joined into one line, built only when some sink listens and then in a
    /// buffer kept between lines: a line written every few seconds allocates nothing.
    ///   Log::Message("Teleport ", commandName);
    template <class... More>
    static void Message(std::string_view a, std::string_view b, const More&... more) {
        if (Listening()) WriteJoined(LogLevel::Message, {a, b, std::string_view(more)...});
    }
    template <class... More>
    static void Warning(std::string_view a, std::string_view b, const More&... more) {
        if (Listening()) WriteJoined(LogLevel::Warning, {a, b, std::string_view(more)...});
    }
    template <class... More>
    static void Error(std::string_view a, std::string_view b, const More&... more) {
        if (Listening()) WriteJoined(LogLevel::Error, {a, b, std::string_view(more)...});
    }
    static void WriteJoined(LogLevel level, std::initializer_list<std::string_view> parts);

    /// True when some sink takes lines: a caller may skip building a text otherwise.
    static bool Listening();

    /// Adds a sink; the returned id removes it again. Sinks are called in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Records every log line while it lives; for tests and tools.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// Number of lines with exactly this text (at any level).
    int Count(std::string_view text) const;
    int Count(LogLevel level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    /// True when some line contains `fragment`.
    bool ContainsFragment(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
};

}  // namespace host
