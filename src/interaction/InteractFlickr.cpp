/*
 * Registers the marker component with an empty description, since it has no fields.
 */
#include "interaction/InteractFlickr.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(InteractFlickr) {}
