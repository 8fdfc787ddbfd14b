#include "engine/ui/Text.h"

#include "engine/core/Registration.h"

namespace hr {

void Text::Register(Registry& r) {
    r.Component<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Range(1, 300)  // what the presenter draws; more would be cut to it
        .Field("alignment", &Text::alignment)
        .Operation("SetText", &Text::SetText);
}

}  // namespace hr
