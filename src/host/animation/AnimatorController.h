#pragma once
// A small state machine for the Animator: named states, each playing one clip,
// parameters (triggers, bools, floats, ints) and transitions between states that
// fire on conditions over the parameters and optionally on the state's exit
// time. Content (JSON, see docs/animation-audio.md), loaded through the asset
// cache under the class name "AnimatorController".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/animation/AnimationClip.h"
#include "host/core/Asset.h"

namespace host {

enum class AnimatorParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : int32_t { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    int parameter = -1;  ///< index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  ///< state index; -1 for a transition from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               ///< normalized time of the source state at which it may fire
    bool canTransitionToSelf = true;  ///< any-state transitions only
};

struct AnimatorStateDesc {
    std::string name;
    AnimationClip* clip = nullptr;  ///< may be null: an empty state
    float speed = 1;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransition> transitions;  ///< any-state ones are tried first, then in order
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
};

/// Parses a controller file (its clips are loaded through the asset cache);
/// null with `error` naming the file and JSON path on failure.
std::unique_ptr<AnimatorController> LoadAnimatorController(const std::string& fullPath,
                                                           std::string& error);

}  // namespace host
