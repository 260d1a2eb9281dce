/*
 * Brightens the skybox for a flash and plays a randomly chosen clip with it. Start stores the
 * normal exposure, PlayLightningSound raises it, and ResetSkybox or OnDisable writes the stored
 * value back.
 */
#include "atmosphere/Lightning.h"

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/render/Material.h"
#include "host/render/RenderSettings.h"
#include "host/services/Random.h"

HOST_COMPONENT(Lightning) {
    t.Field("lightning", &Lightning::lightning);
    t.Message("PlayLightningSound", &Lightning::PlayLightningSound);
    t.Message("ResetSkybox", &Lightning::ResetSkybox);
}

void Lightning::Start() {
    lightningAudio = GetComponent<host::AudioSource>();
    sky = host::RenderSettings::skybox();
    if (sky) defaultExposure = sky->GetFloat("_Exposure");
}

void Lightning::OnDisable() {
    ResetSkybox();
}

void Lightning::PlayLightningSound() {
    SetSkybox(true);
    // Tested after the sky has changed, so a missing source or an empty clip list still gives a
    // silent flash.
    if (!lightningAudio || lightning.empty()) return;
    const auto i = host::Random::Range(0, static_cast<int32_t>(lightning.size()));
    lightningAudio->PlayOneShot(lightning[static_cast<size_t>(i)]);
}

void Lightning::ResetSkybox() {
    SetSkybox(false);
}

void Lightning::SetSkybox(bool _flash) {
    if (!sky) sky = host::RenderSettings::skybox();
    if (!sky) return;
    // Scales the stored exposure, not the current one, so repeated flashes do not add up: 0.3
    // becomes 0.9 each time.
    sky->SetFloat("_Exposure", _flash ? defaultExposure * lightningExposureModi : defaultExposure);
}
