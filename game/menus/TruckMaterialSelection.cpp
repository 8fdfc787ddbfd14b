#include "game/menus/TruckMaterialSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"

namespace hr {

void TruckMaterialSelection::Register(Registry& r) {
    r.Component<TruckMaterialSelection>("TruckMaterialSelection")
        .Field("material", &TruckMaterialSelection::material)
        .Field("texture", &TruckMaterialSelection::texture);
}

void TruckMaterialSelection::OnStart() {
    int truck = GameManager::GetOrCreate("TruckMaterialSelection").currentPlayer;
    if (truck < 0 || static_cast<std::size_t>(truck) >= texture.size()) {
        // Only ever written from a valid garage index, but a garage with fewer trucks (or a
        // game state set by hand) must not read past the list.
        Log::Error(Object().Path() + ": the game state's truck " + std::to_string(truck) +
                   " has no texture (" + std::to_string(texture.size()) +
                   " listed); dressing the truck as truck 0");
        truck = 0;
    }
    if (texture.empty()) return;
    if (Material* m = material.Get())
        m->SetTexture(Material::kMainTexture, texture[static_cast<std::size_t>(truck)]);
}

}  // namespace hr
