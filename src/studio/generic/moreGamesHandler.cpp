/*
 * Registers the component type with no fields and no messages.
 */
#include "studio/generic/moreGamesHandler.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(moreGamesHandler) {}
