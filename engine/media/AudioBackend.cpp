/*
 * Keeps the installed mixer and the recorded sounds in one state object per session, fetched anew
 * on each call, so every accessor works on the current session's copy.
 */
#include "engine/media/AudioBackend.h"

#include "engine/core/SessionContext.h"

namespace hr {
namespace {
struct AudioState {
    AudioBackend* backend = nullptr;
    std::vector<HeardSound> heard;
};
AudioState& State() {
    return SessionContext::Current().GetOrCreate<AudioState>();
}
}  // namespace

void AudioOutput::SetBackend(AudioBackend* backend) {
    State().backend = backend;
}
AudioBackend* AudioOutput::Backend() {
    return State().backend;
}
const std::vector<HeardSound>& AudioOutput::Heard() {
    return State().heard;
}
void AudioOutput::Record(HeardSound s) {
    State().heard.push_back(std::move(s));
}

}  // namespace hr
