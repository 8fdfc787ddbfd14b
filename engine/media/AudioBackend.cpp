#include "engine/media/AudioBackend.h"

#include "engine/media/AudioListener.h"

namespace hr {
namespace {
AudioBackend* g_backend = nullptr;
std::vector<HeardSound>& HeardList() {
    static std::vector<HeardSound> list;
    return list;
}
}  // namespace

void AudioOutput::SetBackend(AudioBackend* backend) {
    g_backend = backend;
}
AudioBackend* AudioOutput::Backend() {
    return g_backend;
}
const std::vector<HeardSound>& AudioOutput::Heard() {
    return HeardList();
}
void AudioOutput::Record(HeardSound s) {
    HeardList().push_back(std::move(s));
}

void AudioOutput::Reset() {
    g_backend = nullptr;
    HeardList().clear();
    AudioListener::volume = 1.0f;
}

}  // namespace hr
