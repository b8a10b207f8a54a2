#pragma once

#include "platform/EchoLookup.h"

#include <string>
#include <string_view>

namespace brennix {

// The environment variable that names another echo service than the built-in one.
inline constexpr const char* kEchoUrlVariable = "BRENNIX_ECHO_URL";

// The leading run of digits and dots of the answer: "203.0.113.7\n" gives "203.0.113.7",
// "<html>" gives "", "2001:db8::1" gives "2001".
std::string LeadingAddress(std::string_view answer);

// Said when the service's answer does not begin with an address.
inline constexpr const char* kNoAddressText = "The echo service's answer holds no address.";

enum class EchoReading {
    Empty,      // nothing came
    Address,    // LeadingAddress of the answer is the address
    NoAddress,  // the answer does not begin with one
    Unfinished, // it may begin with one that was cut short
};

// What the start of an answer says of the address. `whole` when it is all of the answer;
// otherwise an address counts only when something other than digits and dots follows it.
EchoReading ReadEchoAnswer(std::string_view answer, bool whole);

// The echo service to ask: the environment's choice when set, else the built-in one.
std::string EchoServiceUrl(const char* environmentValue, std::string_view builtIn);
// The same with this process's environment and the build's service.
std::string ChosenEchoUrl();

// The host name of a URL such as "https://api.ipify.org/": "api.ipify.org".
std::string HostOfUrl(std::string_view url);

// The lookup button's hint, naming the service's host in double quotes.
std::string LookupHint(std::string_view url);

} // namespace brennix
