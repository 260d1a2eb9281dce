#pragma once
// A cross-promotion button's target: the promoted game's store pages. The phone
// build opens the Android page on every platform.
#include <string>

#include "host/core/Component.h"

class CrossPromoAshgate : public host::Component {
public:
    std::string androidUrl;
    std::string iOSUrl;

    CrossPromoAshgate();
    void OpenAshgateStore();
};
