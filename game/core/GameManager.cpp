#include "game/core/GameManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SessionContext.h"

namespace hr {
namespace {
// The session holds the slot, not the game state itself: reading Instance never makes one.
struct GameManagerSlot {
    std::unique_ptr<GameManager> instance;
};
std::unique_ptr<GameManager>& Slot() {
    return SessionContext::Current().GetOrCreate<GameManagerSlot>().instance;
}
}  // namespace

GameManager* GameManager::Instance() {
    return Slot().get();
}

void GameManager::SetInstance(std::unique_ptr<GameManager> instance) {
    Slot() = std::move(instance);
}

GameManager& GameManager::GetOrCreate(std::string_view user) {
    if (!Slot()) {
        Slot() = std::make_unique<GameManager>();
        Log::Info("game state created on first use by " + std::string(user) + " (the main menu had not run)");
    }
    return *Slot();
}

}  // namespace hr
