#include "engine/media/AudioListener.h"

#include <algorithm>

namespace hr {

float AudioListener::volume = 1.0f;

float AudioListener::Master() {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace hr
