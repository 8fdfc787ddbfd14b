/*
 * Finds the timeline player once at creation, then listens to its stopped event between enable and
 * disable and forwards each stop to onEnd. The lookup has to come before enabling, since OnEnable
 * subscribes to nothing while the handle is empty.
 */
#include "game/level/PlayableDirectorHandler.h"

#include "engine/core/Registration.h"
#include "engine/media/TimelinePlayer.h"

namespace hr {

void PlayableDirectorHandler::OnCreate() {
    director = GetComponent<TimelinePlayer>();
}

void PlayableDirectorHandler::OnEnable() {
    if (TimelinePlayer* d = director.Get()) d->stopped.Subscribe(this, &PlayableDirectorHandler::OnStopped);
}

void PlayableDirectorHandler::OnDisable() {
    if (TimelinePlayer* d = director.Get()) d->stopped.Unsubscribe(this, &PlayableDirectorHandler::OnStopped);
}

void PlayableDirectorHandler::OnStopped(TimelinePlayer& stopped) {
    if (&stopped == director.Get()) onEnd.Invoke();
}

void PlayableDirectorHandler::Register(Registry& r) {
    r.Component<PlayableDirectorHandler>("PlayableDirectorHandler")
        .Field("onEnd", &PlayableDirectorHandler::onEnd);
}

}  // namespace hr
