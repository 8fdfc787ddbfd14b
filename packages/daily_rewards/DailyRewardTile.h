#pragma once
// One day of the daily-rewards calendar on screen: its number, what it pays and its picture,
// and whether it is claimed, due today or still to come. The claim screen fills it; the
// states differ by a mark and a word, not by colour alone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hr {

class Registry;
class Text;
class Image;
class SceneObject;
struct DailyReward;

class DailyRewardTile : public Component {
  public:
    static void Register(Registry& r);

    enum class State { Claimed, Today, Upcoming };

    Handle<Text> dayText;             // "Day 3"
    Handle<Text> amountText;          // "50 coins"
    Handle<Image> picture;            // the reward's picture
    Handle<Text> stateText;           // "Claimed", "Today", "Next" or nothing
    Handle<SceneObject> claimedMark;  // shown on a claimed day (a tick)
    Handle<SceneObject> todayMark;    // shown on the day that can be claimed now (a frame)

    /// Shows `reward` as day `day` (0-based) in `state`; `next` marks the day that comes next
    /// when nothing can be claimed today.
    void Show(const DailyReward& reward, int day, State state, bool next);
};

}  // namespace hr
