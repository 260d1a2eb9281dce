/*
 * Describes Text to the reflection layer, which gets its private fields by name and SetText as a
 * message.
 */
#include "host/ui/Text.h"

HOST_COMPONENT_DESCRIBED(host::Text);

namespace host {

// The numbers repeat the enumerator values in the header, so both lists must change together: 4 is
// MiddleCenter in each.
HOST_ENUM(TextAnchor, {{"UpperLeft", 0},
                       {"UpperCenter", 1},
                       {"UpperRight", 2},
                       {"MiddleLeft", 3},
                       {"MiddleCenter", 4},
                       {"MiddleRight", 5},
                       {"LowerLeft", 6},
                       {"LowerCenter", 7},
                       {"LowerRight", 8}});

void Text::Describe(reflect::TypeBuilder<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text_);
    t.Field("fontSize", &Text::fontSize_);
    t.Field("alignment", &Text::alignment_);
    t.Field("font", &Text::font_);
    t.Message("SetText", &Text::SetText);
}

}  // namespace host
