#pragma once
// Shows a tutorial panel the first time it is asked to, once per install: every Tutorial of the
// same state shares one stored flag.
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"

namespace hr {

class Registry;

class SceneObject;

class Tutorial : public Component {
  public:
    enum class State { tut1 = 0, tut2 = 1 };

    static void Register(Registry& r);

    State state = State::tut1;
    Handle<SceneObject> TutorialPanel;

    void SetTutorial();
};

template <>
struct EnumNames<Tutorial::State> {
    static constexpr std::array<std::string_view, 2> names{"tut1", "tut2"};
};

}  // namespace hr
