#include "game/core/GameManager.h"

#include <string>

#include "engine/core/Log.h"

namespace hr {
namespace {
std::unique_ptr<GameManager>& Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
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
