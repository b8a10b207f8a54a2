/*
 * Reads environment variables as strings and finds the user's home folder.
 */
#include "app/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace brennix {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFolder() {
    std::string home = EnvOrEmpty("HOME");
    // An unset and an empty HOME both lead here; without an account entry the result stays empty.
    if (home.empty()) {
        if (const passwd* account = ::getpwuid(::getuid()); account != nullptr) {
            home = account->pw_dir != nullptr ? account->pw_dir : "";
        }
    }
    return home;
}

} // namespace brennix
