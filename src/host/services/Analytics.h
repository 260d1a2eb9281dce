#pragma once
// Analytics kept on this machine: every event is recorded in memory and, when a
// log file is set, appended to it as one JSON object per line:
//   {"event":"Forest","time":12.5,"frame":750,"parameters":{"chapter":"3"}}
// Nothing is ever sent over the network.
#include <string>
#include <utility>
#include <vector>

#include "host/core/Component.h"

namespace host {

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
    double time = 0;  ///< game time when sent
    int frame = 0;
};

class AnalyticsService {
public:
    static AnalyticsService& Get();

    /// Appends events to this file from now on ("" keeps them in memory only).
    /// False with `error` filled when the file cannot be opened for appending.
    bool SetLogFile(std::string path, std::string& error);
    const std::string& logFile() const { return logFile_; }
    /// Records an event; an empty name is refused with a warning.
    bool Send(std::string name, std::vector<std::pair<std::string, std::string>> parameters = {});
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::string logFile_;
    std::vector<AnalyticsEvent> events_;
};

/// Sends a configured event when triggered (by code or by an interface event).
class AnalyticsEventTracker : public Component {
public:
    struct Parameter {
        std::string name;
        std::string value;
    };
    std::string eventName;
    std::vector<Parameter> parameters;

    /// Sends `eventName` with the parameters.
    void TriggerEvent();
    void Send() { TriggerEvent(); }
};

}  // namespace host
