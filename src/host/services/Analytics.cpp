/*
 * Stamps events with game time and frame, keeps them in one process-wide service and copies them
 * to the log file if one is set. AnalyticsEventTracker joins the same path: its registered
 * messages turn its parameters into pairs for AnalyticsService::Send.
 */
#include "host/services/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/reflect/TypeInfo.h"

HOST_RECORD(host::AnalyticsEventTracker::Parameter) {
    t.Field("name", &host::AnalyticsEventTracker::Parameter::name);
    t.Field("value", &host::AnalyticsEventTracker::Parameter::value);
}

HOST_COMPONENT(host::AnalyticsEventTracker) {
    t.Field("eventName", &host::AnalyticsEventTracker::eventName);
    t.Field("parameters", &host::AnalyticsEventTracker::parameters);
    t.Message("TriggerEvent", &host::AnalyticsEventTracker::TriggerEvent);
    t.Message("Send", &host::AnalyticsEventTracker::Send);
}

namespace host {

AnalyticsService& AnalyticsService::Get() {
    static AnalyticsService s;
    return s;
}

bool AnalyticsService::SetLogFile(std::string path, std::string& error) {
    if (!path.empty()) {
        // Append mode creates a missing file and keeps the content of an existing one. On failure
        // the previous log file stays in use.
        std::ofstream probe(path, std::ios::app);
        if (!probe) {
            error = "analytics log '" + path + "' cannot be opened for writing";
            return false;
        }
    }
    logFile_ = std::move(path);
    return true;
}

bool AnalyticsService::Send(std::string name,
                            std::vector<std::pair<std::string, std::string>> parameters) {
    if (name.empty()) {
        Log::Warning("Analytics: an event without a name was not sent");
        return false;
    }
    AnalyticsEvent e{std::move(name), std::move(parameters), Time::timeAsDouble(),
                     Time::frameCount()};
    if (!logFile_.empty()) {
        nlohmann::json j = {{"event", e.name}, {"time", e.time}, {"frame", e.frame}};
        nlohmann::json p = nlohmann::json::object();
        // A repeated name keeps its last value in the log, while events_ keeps every pair: a=1,
        // a=2 is logged as "a":"2".
        for (auto& [k, v] : e.parameters) p[k] = v;
        j["parameters"] = std::move(p);
        std::ofstream out(logFile_, std::ios::app);
        // The replace handler substitutes invalid UTF-8, on which dump would otherwise throw.
        if (out)
            out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        else
            Log::Warning("Analytics: cannot append to " + logFile_);
    }
    // Moved last because the log code reads e. A log that cannot be opened does not stop the event
    // from being recorded.
    events_.push_back(std::move(e));
    return true;
}

void AnalyticsEventTracker::TriggerEvent() {
    std::vector<std::pair<std::string, std::string>> p;
    p.reserve(parameters.size());
    for (const Parameter& q : parameters) p.emplace_back(q.name, q.value);
    AnalyticsService::Get().Send(eventName, std::move(p));
}

}  // namespace host
