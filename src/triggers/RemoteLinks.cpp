/*
 * Passes a trigger's effect on to lists of interactions by message name, each with its group's
 * delay. Empty slots are skipped, and an interaction listed twice gets the message twice.
 */
#include "triggers/RemoteLinks.h"

#include "host/reflect/TypeInfo.h"
#include "interaction/Interaction.h"

HOST_RECORD(RemoteLinks) {
    t.Field("resetInteraction", &RemoteLinks::resetInteraction);
    t.Field("remoteInteraction", &RemoteLinks::remoteInteraction);
    t.Field("delayReset", &RemoteLinks::delayReset);
    t.Field("delayRemote", &RemoteLinks::delayRemote);
}

bool RemoteLinks::RemoteFromTrigger() {
    for (Interaction* ia : remoteInteraction)
        if (ia) ia->CallMessage("RemoteUse", host::MessageArg{delayRemote});
    return true;
}

bool RemoteLinks::ResetFromTrigger() {
    for (Interaction* ia : resetInteraction)
        if (ia) ia->CallMessage("ResetInteraction", host::MessageArg{delayReset});
    return true;
}
