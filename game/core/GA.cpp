/*
 * Forwards progression events to the analytics service and initialises that service when the
 * component starts. The static overloads need no GA instance and keep no state; they count on
 * OnStart having run first.
 */
#include "game/core/GA.h"

#include "engine/core/Registration.h"
#include "packages/analytics/Analytics.h"

namespace hr {
namespace {
// The cast goes by number, so both enums must keep matching values: Complete leaves here as 2.
// Reordering either one would still compile but report the wrong status.
Analytics::Status ToService(ProgressionStatus s) {
    return static_cast<Analytics::Status>(static_cast<int>(s));
}
}  // namespace

void GA::Register(Registry& r) {
    r.Component<GA>("GA");
}

void GA::OnStart() {
    Analytics::Initialize();
}

void GA::Event(ProgressionStatus s, const std::string& p1) {
    Analytics::ProgressionEvent(ToService(s), p1);
}
// Score has its own overload, so an event without one is not reported as 0.
void GA::Event(ProgressionStatus s, const std::string& p1, int score) {
    Analytics::ProgressionEvent(ToService(s), p1, score);
}
void GA::Event(ProgressionStatus s, const std::string& p1, const std::string& p2) {
    Analytics::ProgressionEvent(ToService(s), p1, p2);
}
void GA::Event(ProgressionStatus s, const std::string& p1, const std::string& p2, int score) {
    Analytics::ProgressionEvent(ToService(s), p1, p2, score);
}
void GA::Event(ProgressionStatus s, const std::string& p1, const std::string& p2, const std::string& p3) {
    Analytics::ProgressionEvent(ToService(s), p1, p2, p3);
}
void GA::Event(ProgressionStatus s, const std::string& p1, const std::string& p2, const std::string& p3,
               int score) {
    Analytics::ProgressionEvent(ToService(s), p1, p2, p3, score);
}

}  // namespace hr
