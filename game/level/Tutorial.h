#pragma once
// Shows a tutorial panel the first time it is asked to, once per install: every Tutorial of the
// same state shares one stored flag.
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/store/SavedKey.h"

namespace hr {

class Registry;

class SceneObject;

class Tutorial : public Component {
  public:
    enum class State { tut1 = 0, tut2 = 1 };

    static void Register(Registry& r);

    /// The stored flags, one per state, in the order of State.
    static constexpr SavedKey kKeys[] = {
        {.name = "tut1",
         .defaultValue = 0,
         .lo = 0,
         .hi = 1,
         .meaning = "1 = the first tutorial panel (state tut1) has been shown once"},
        {.name = "tut2",
         .defaultValue = 0,
         .lo = 0,
         .hi = 1,
         .meaning = "1 = the second tutorial panel (state tut2) has been shown once"}};

    State state = State::tut1;
    Handle<SceneObject> TutorialPanel;

    void SetTutorial();
};

template <>
struct EnumNames<Tutorial::State> {
    static constexpr std::array<std::string_view, 2> names{"tut1", "tut2"};
};

}  // namespace hr
