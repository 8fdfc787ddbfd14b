#pragma once
// The soak: an hour of game time (by default), headless and as fast as the machine runs, of a
// random player's taps, presses, keys and held controls over every scene of the build and every
// level, through the entry points a player's input takes. It passes when nothing crashed, the
// log holds no error a player could cause, and memory has stopped growing; it prints what it
// measured.
namespace hr {

/// `haulroad-soak [--seconds N] [--seed N] [--content DIR] [--sample SECONDS]`: 0 when the soak
/// passed, 1 when it found a fault, 2 for a bad option.
int RunSoak(int argc, char** argv);

}  // namespace hr
