#pragma once
// The end of the game: sounds and credits of the drag scene and the way back to
// the main menu. Every operation is an event on the drag and end clips; only
// EndOfGame starts further work of its own ("LastIteration").
#include "host/core/Component.h"
#include "host/core/Routine.h"

namespace host {
class Animation;
class AudioClip;
class AudioSource;
class GameObject;
class Text;
}  // namespace host
class DarkScript;
class Interaction;

class DragMe : public host::Component {
public:
    float waiter = 0;
    bool finish = false;
    host::AudioClip* dragSound = nullptr;
    host::AudioClip* hitSound = nullptr;
    host::AudioClip* fallSound = nullptr;
    host::AudioClip* finishSound = nullptr;
    host::AudioClip* wastedSound = nullptr;
    Interaction* lastDoor = nullptr;
    /// Holder of the credit texts, one child per text; required.
    host::GameObject* credits = nullptr;
    DarkScript* theDark = nullptr;
    host::Animation* endOfGame = nullptr;
    host::Text* endOfGameText = nullptr;
    host::Text* endOfGameTextC = nullptr;
    host::AudioSource* musicS = nullptr;
    host::AudioClip* theEndMusic = nullptr;

    /// The own audio source, fetched once.
    host::AudioSource* AudioSource();

    void HitDown();
    void FallDown();
    /// One drag pull: the next credit text and a drag noise.
    void PlayDragSound();
    void ImFinished();
    /// The sting, and the last door worked remotely 0.2 s later.
    void Wasted();
    /// End music, darkness, the end clip, then the end texts and the main menu.
    void EndOfGame();

    int currentTextIndex() const { return currTextInt; }
    host::GameObject* currentText() const { return currText; }

private:
    void PlayOwn(host::AudioClip* clip);
    host::Routine LastIteration();
    static host::Routine FadeIn(host::Text* text, float step);

    host::AudioSource* audioSource = nullptr;
    host::GameObject* currText = nullptr;
    int currTextInt = 0;
};
