#pragma once
// A component that answers clip events by writing what it got into a shared log.
#include <string>
#include <vector>

#include "host/core/Core.h"

namespace anim_test {

struct Recorder : host::Component {
    static inline std::vector<std::string> log;
    void Mark(std::string what) { log.push_back(what); }
    void DoorCreak() { log.push_back("creak"); }
    void DoorOpened(bool b) { log.push_back(b ? "opened:true" : "opened:false"); }
    void PlayJSAudio() { log.push_back("scare"); }
    void Count(int n) { log.push_back("count:" + std::to_string(n)); }
};

}  // namespace anim_test
