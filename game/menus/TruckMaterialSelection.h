#pragma once
// Dresses a truck model of a later scene (the one in play) in the livery chosen in the garage:
// at start, the material's main texture becomes the entry of `texture` at the game state's
// `currentPlayer`. `texture` lists the pictures in the garage's truck order.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace hr {

class Registry;

class TruckMaterialSelection : public Component {
  public:
    static void Register(Registry& r);

    MaterialRef material;
    std::vector<std::string> texture;

    void OnStart() override;
};

}  // namespace hr
