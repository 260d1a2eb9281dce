#pragma once
// The interaction tests' level plus what the scares need: the game time at which
// each sound started, by clip name, and props and doors built from code.
#include <map>
#include <string>
#include <vector>

#include "host/core/Time.h"
#include "interaction/InteractionWorld.h"

namespace scare_testing {

class ScareWorld : public interaction_test::InteractionWorld {
protected:
    /// When each clip started, in game time, by clip name.
    std::map<std::string, std::vector<double>> startedAt;
    int timing = 0;

    void SetUp() override {
        InteractionWorld::SetUp();
        timing = host::AudioSource::played.Connect(
            [this](const host::AudioSource&, const host::AudioClip& c, bool) {
                startedAt[c.name()].push_back(host::Time::timeAsDouble());
            });
    }
    void TearDown() override {
        host::AudioSource::played.Disconnect(timing);
        InteractionWorld::TearDown();
    }
    float Life() { return player->GetComponent<PlayerHealth>()->Health(); }
    /// An object with an audio source and a clip player holding `clip` (of `length` s).
    host::GameObject* Prop(const std::string& name, const std::string& clip, float length) {
        host::GameObject* go = host::GameObject::Create(name);
        go->AddComponent<host::AudioSource>()->SetPlayOnAwake(false);
        auto* anim = go->AddComponent<host::Animation>();
        anim->SetPlayAutomatically(false);
        anim->SetClip(host::AnimationClip::Create("test/" + name + clip, clip, length));
        return go;
    }
};

}  // namespace scare_testing
