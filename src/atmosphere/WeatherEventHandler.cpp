/*
 * Repeats a random draw on a timer and triggers the child animator when the draw succeeds.
 */
#include "atmosphere/WeatherEventHandler.h"

#include "host/animation/Animator.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Random.h"

HOST_COMPONENT(WeatherEventHandler) {
    t.Message("LightningSpawn", &WeatherEventHandler::LightningSpawn);
}

void WeatherEventHandler::Start() {
    lightning = GetComponentInChildren<host::Animator>();
    // The first draw comes after one full interval, and the text must match the message name
    // registered above.
    InvokeRepeating("LightningSpawn", kCadence, kCadence);
}

void WeatherEventHandler::LightningSpawn() {
    if (host::Random::Range(0, 100) < 50 && lightning) lightning->SetTrigger("Lightning");
}
