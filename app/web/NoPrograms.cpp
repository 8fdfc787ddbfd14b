// A page starts no programs. The platform's desktop way of opening an address (xdg-open) is
// never taken in the browser, where the host opens a tab instead (Platform::openAddress), but
// it is linked: this is what it would get.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
