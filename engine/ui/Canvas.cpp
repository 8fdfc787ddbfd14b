/*
 * Registers the canvas component with its sorting order as a field.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Registration.h"

namespace hr {

void Canvas::Register(Registry& r) {
    r.Component<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace hr
