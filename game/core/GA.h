#pragma once
// Progression events for analytics. The component initialises the analytics service when it
// starts (it sits in the start-up scene, ahead of every event); the static Event overloads pass
// their arguments on unchanged, the status by number.
#include <string>

#include "engine/core/Component.h"

namespace hr {

class Registry;

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class GA : public Component {
  public:
    static void Register(Registry& r);

    void OnStart() override;

    static void Event(ProgressionStatus progressionStatus, const std::string& progression01);
    static void Event(ProgressionStatus progressionStatus, const std::string& progression01, int score);
    static void Event(ProgressionStatus progressionStatus, const std::string& progression01,
                      const std::string& progression02);
    static void Event(ProgressionStatus progressionStatus, const std::string& progression01,
                      const std::string& progression02, int score);
    static void Event(ProgressionStatus progressionStatus, const std::string& progression01,
                      const std::string& progression02, const std::string& progression03);
    static void Event(ProgressionStatus progressionStatus, const std::string& progression01,
                      const std::string& progression02, const std::string& progression03, int score);
};

}  // namespace hr
