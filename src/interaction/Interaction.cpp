#include "interaction/Interaction.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(Interaction) {
    t.Field("interactDone", &Interaction::interactDone);
}
