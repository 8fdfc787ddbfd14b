#pragma once
// A test-only component that records the calls event lists make to it, in order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registration.h"

namespace hr::test {

class Probe : public Component {
  public:
    static void Register(Registry& r) { r.Component<Probe>("Probe").Operation("Hit", &Probe::Hit); }
    void Hit(const std::string& what) { calls.push_back(what); }
    std::vector<std::string> calls;
};

}  // namespace hr::test
