/*
 * Registers the marker component with no fields, messages or behaviour.
 */
#include "atmosphere/AmbSoundHandler.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(AmbSoundHandler) {}
