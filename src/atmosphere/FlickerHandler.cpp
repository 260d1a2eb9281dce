/*
 * Registers a component that exposes no fields to scene data.
 */
#include "atmosphere/FlickerHandler.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(FlickerHandler) {
    (void)t;
}
