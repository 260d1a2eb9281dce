/*
 * Shows a caption when a sound starts and takes it away after a set time. Awake connects OnSound
 * to the played signal that AudioSource shares among its sources. OnSound asks CaptionFor for the
 * text, puts it on screen and restarts the countdown that Update runs down. A newer caption
 * replaces the one showing. OnDestroy has to disconnect, because the connected handler holds a
 * pointer to this component.
 */
#include "ui/SoundSubtitles.h"

#include <cmath>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Camera.h"
#include "host/services/Localization.h"
#include "host/ui/Text.h"
#include "ui/GameSettings.h"

using namespace host;

HOST_COMPONENT(SoundSubtitles) {
    t.Field("caption", &SoundSubtitles::caption);
    t.Field("showSeconds", &SoundSubtitles::showSeconds);
}

namespace {
/// The side a point lies on, seen from the camera: "Ahead", "Right", "Behind", "Left".
const char* SideOf(Vector3 _point) {
    const Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Transform* view = cam->transform();
    const Vector3 to = _point - view->position();
    // Both offsets lie along the camera's own axes, so a point straight above or below the view
    // has neither and gets no side.
    const float ahead = Vector3::Dot(to, view->forward());
    const float right = Vector3::Dot(to, view->right());
    if (std::abs(ahead) < 1e-4f && std::abs(right) < 1e-4f) return nullptr;  // at the ears
    // Positive angles lie to the right: right 2 and ahead 1 give about 63 degrees, so "Right";
    // right -2 gives "Left".
    const float angle = std::atan2(right, ahead) * 57.29578f;
    if (std::abs(angle) <= 45) return "Ahead";
    if (std::abs(angle) >= 135) return "Behind";
    return angle > 0 ? "Right" : "Left";
}
}  // namespace

std::string SoundSubtitles::CaptionFor(const AudioSource& _source, const AudioClip& _clip) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
    std::string term = "Subtitles/";
    term += _clip.name();
    if (!Localization::Has(term)) return {};
    std::string text = "[";
    text += Localization::Get(term);
    if (_source.spatialBlend() >= 0.5f)
        if (const char* side = SideOf(_source.transform()->position())) {
            std::string sideTerm = "Subtitles/Side/";
            sideTerm += side;
            text += ", ";
            text += Localization::Get(sideTerm);
        }
    text += ']';
    return text;
}

void SoundSubtitles::Awake() {
    connection = AudioSource::played.Connect(
        [this](const AudioSource& s, const AudioClip& c, bool) { OnSound(s, c); });
    if (caption) caption->SetText("");
}

void SoundSubtitles::OnDestroy() {
    AudioSource::played.Disconnect(connection);
}

void SoundSubtitles::OnSound(const AudioSource& _source, const AudioClip& _clip) {
    if (!caption || !GameSettings::Current().subtitles) return;
    std::string text = CaptionFor(_source, _clip);
    // A sound without a caption leaves the one showing, and its remaining time, as they are.
    if (text.empty()) return;
    caption->SetText(std::move(text));
    left = showSeconds;
}

void SoundSubtitles::Update() {
    // Stopping here at zero means the text is cleared once, in the frame where the time runs out.
    if (left <= 0) return;
    left -= Time::deltaTime();
    if (left <= 0 && caption) caption->SetText("");
}
