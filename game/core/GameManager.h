#pragma once
// The game state carried between scenes: the level to play and the truck to drive. One per
// session (kept by its context), never stored; the main menu creates it when there is none.
#include <memory>
#include <string_view>

namespace hr {

class GameManager {
  public:
    int currentLevel = 0;  // 0-based; the player sees it plus one
    int currentPlayer = 0;
    int totalLevels = 10;
    int totalTrucks = 7;

    /// The instance, or nullptr before the main menu has made one. Reading never creates one.
    static GameManager* Instance();
    /// Replaces the instance (nullptr clears it, for tests).
    static void SetInstance(std::unique_ptr<GameManager> instance);
    /// For a scene started without the main menu having run: the instance, created with the
    /// defaults (and logged, naming `user`) when there is none.
    static GameManager& GetOrCreate(std::string_view user = "a scene");
};

}  // namespace hr
