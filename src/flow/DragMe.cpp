/*
 * Plays the ending in response to animation events. Its own sounds go through PlayOwn to one audio
 * source, so a new sound replaces the one before it. PlayDragSound also steps through the credit
 * texts, keeping its place in currText and currTextInt. EndOfGame puts its music on a separate
 * source and leaves the timed rest to LastIteration.
 */
#include "flow/DragMe.h"

#include "atmosphere/DarkScript.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/VR.h"
#include "host/ui/Text.h"
#include "interaction/Interaction.h"

HOST_COMPONENT(DragMe) {
    t.Field("waiter", &DragMe::waiter);
    t.Field("finish", &DragMe::finish);
    t.Field("dragSound", &DragMe::dragSound);
    t.Field("hitSound", &DragMe::hitSound);
    t.Field("fallSound", &DragMe::fallSound);
    t.Field("finishSound", &DragMe::finishSound);
    t.Field("wastedSound", &DragMe::wastedSound);
    t.Field("lastDoor", &DragMe::lastDoor);
    t.Field("credits", &DragMe::credits);
    t.Field("theDark", &DragMe::theDark);
    t.Field("endOfGame", &DragMe::endOfGame);
    t.Field("endOfGameText", &DragMe::endOfGameText);
    t.Field("endOfGameTextC", &DragMe::endOfGameTextC);
    t.Field("musicS", &DragMe::musicS);
    t.Field("theEndMusic", &DragMe::theEndMusic);
    t.Message("HitDown", &DragMe::HitDown);
    t.Message("FallDown", &DragMe::FallDown);
    t.Message("PlayDragSound", &DragMe::PlayDragSound);
    t.Message("ImFinished", &DragMe::ImFinished);
    t.Message("Wasted", &DragMe::Wasted);
    t.Message("EndOfGame", &DragMe::EndOfGame);
}

// A failed lookup is not remembered, so the next call searches again; until one succeeds, PlayOwn
// does nothing.
host::AudioSource* DragMe::AudioSource() {
    if (!audioSource) audioSource = GetComponent<host::AudioSource>();
    return audioSource;
}

void DragMe::PlayOwn(host::AudioClip* clip) {
    if (host::AudioSource* s = AudioSource()) {
        s->SetClip(clip);
        s->Play();
    }
}

void DragMe::HitDown() {
    PlayOwn(hitSound);
}

void DragMe::FallDown() {
    PlayOwn(fallSound);
}

void DragMe::ImFinished() {
    finish = true;
    PlayOwn(finishSound);
}

// The sting plays whether or not the door answers; a missing door is passed over silently, a
// failed call is logged.
void DragMe::Wasted() {
    // By name: the door's remote use is its own operation, reached like any event.
    if (lastDoor && !lastDoor->CallMessage("RemoteUse", 0.2f))
        host::Log::Warning("DragMe: the last door '" + lastDoor->name() +
                           "' cannot be used remotely");
    PlayOwn(wastedSound);
}

void DragMe::PlayDragSound() {
    if (credits && !credits->activeSelf()) credits->SetActive(true);
    // The index moves only when a text was current: the first pull takes child 0, the second child
    // 1. Past the last child currText stays null, so the index stops there and further pulls log
    // the same number.
    if (currText) {
        currText->SetActive(false);
        currText = nullptr;
        ++currTextInt;
    }
    PlayOwn(dragSound);
    if (!currText && credits) {
        host::Transform* holder = credits->transform();
        if (currTextInt < holder->childCount())
            currText = holder->GetChild(currTextInt)->gameObject();
        else
            host::Log::Warning("DragMe: the credits have no text " + std::to_string(currTextInt));
    }
    // Reached on the ninth pull, provided the holder has at least eight texts.
    if (currTextInt == 8)
        if (GameHandler* handler = Game::handler)
            if (auto* own = handler->GetComponent<host::AudioSource>()) own->Pause();
}

void DragMe::EndOfGame() {
    if (musicS) {
        musicS->SetClip(theEndMusic);
        musicS->Play();
    }
    if (theDark) theDark->SetDarknessEnabled(true);
    if (endOfGame) endOfGame->Play("GameEnd");
    StartRoutine("LastIteration", LastIteration());
}

host::Routine DragMe::FadeIn(host::Text* text, float step) {
    // Counted in frames, as the end texts are timed.
    while (text && text->color().a < 1.0f) {
        // Alpha grows by step per frame, so the length of the fade depends on the frame rate: from
        // 0, a step of 0.05 takes about 20 frames, a third of a second at 60 frames per second.
        text->SetColor(text->color() + host::Color(1, 1, 1, step));
        co_await host::NextFrame();
    }
}

host::Routine DragMe::LastIteration() {
    co_await host::Seconds(1.5f);
    co_await FadeIn(endOfGameText, 0.05f);
    co_await host::Seconds(1.0f);
    co_await FadeIn(endOfGameTextC, 0.075f);
    co_await host::Seconds(7.0f);
    host::VR::SetEnabled(false);
    host::SceneManager::LoadScene(0);
}
