/*
 * Opens the promoted game's store page: the constructor reads both store links from the project
 * settings by key, and OpenAshgateStore hands the Android one to OpenLink.
 */
#include "studio/generic/CrossPromoAshgate.h"

#include "host/reflect/TypeInfo.h"
#include "host/services/ProjectSettings.h"

HOST_COMPONENT(CrossPromoAshgate) {
    t.Field("androidUrl", &CrossPromoAshgate::androidUrl);
    t.Field("iOSUrl", &CrossPromoAshgate::iOSUrl);
    t.Message("OpenAshgateStore", &CrossPromoAshgate::OpenAshgateStore);
}

CrossPromoAshgate::CrossPromoAshgate()
    : androidUrl(host::ProjectSettings::Link("ashgateGoogle")),
      iOSUrl(host::ProjectSettings::Link("ashgateApple")) {}

void CrossPromoAshgate::OpenAshgateStore() {
    host::ProjectSettings::OpenLink(androidUrl);
}
