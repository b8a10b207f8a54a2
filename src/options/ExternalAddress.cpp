/*
 * Reads an address out of an echo service's answer and picks which service to ask. An answer can
 * be judged while it is still arriving, and the service's URL is cut down to its host for the
 * button's hint.
 */
#include "options/ExternalAddress.h"

#include <cstdlib>

namespace brennix {

std::string LeadingAddress(std::string_view answer) {
    std::size_t end = 0;
    while (end < answer.size() &&
           ((answer[end] >= '0' && answer[end] <= '9') || answer[end] == '.')) {
        ++end;
    }
    return std::string(answer.substr(0, end));
}

EchoReading ReadEchoAnswer(std::string_view answer, bool whole) {
    const std::size_t run = LeadingAddress(answer).size();
    if (run > 0) {
        return whole || run < answer.size() ? EchoReading::Address : EchoReading::Unfinished;
    }
    if (answer.empty()) {
        return whole ? EchoReading::Empty : EchoReading::Unfinished;
    }
    return EchoReading::NoAddress;
}

std::string EchoServiceUrl(const char* environmentValue, std::string_view builtIn) {
    if (environmentValue != nullptr && *environmentValue != '\0') {
        return environmentValue;
    }
    return std::string(builtIn);
}

std::string ChosenEchoUrl() {
    return EchoServiceUrl(std::getenv(kEchoUrlVariable), BRENNIX_ECHO_URL);
}

std::string HostOfUrl(std::string_view url) {
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
    }
    // The path goes first, so an '@' inside it is not taken for the end of a user name.
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto user = url.rfind('@'); user != std::string_view::npos) {
        url.remove_prefix(user + 1);
    }
    if (!url.empty() && url.front() == '[') {
        // A bracketed host holds colons of its own: "[::1]:80" gives "[::1]". Without a closing
        // bracket, npos + 1 wraps to 0 and the result is empty.
        return std::string(url.substr(0, url.find(']') + 1));
    }
    return std::string(url.substr(0, url.find(':')));
}

std::string LookupHint(std::string_view url) {
    return "try to get external IP-address from \"" + HostOfUrl(url) + "\"";
}

} // namespace brennix
