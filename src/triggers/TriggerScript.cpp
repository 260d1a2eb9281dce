#include "triggers/TriggerScript.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(TriggerScript) {
    t.Field("triggerIsDone", &TriggerScript::triggerIsDone);
}
