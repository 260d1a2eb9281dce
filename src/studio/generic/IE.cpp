/*
 * Registers the component with no fields or messages.
 */
#include "studio/generic/IE.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(IE) {}
