#pragma once

#include <string>

namespace brennix {

// The environment variable's value, or empty where it is not set.
std::string EnvOrEmpty(const char* name);

// $HOME, or the account's home folder where the environment has none (services, su -c).
std::string HomeFolder();

} // namespace brennix
