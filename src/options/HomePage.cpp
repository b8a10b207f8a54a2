#include "options/HomePage.h"

#include "platform/AsciiText.h"

#include <algorithm>

#ifndef BRENNIX_HOME_PAGE
#define BRENNIX_HOME_PAGE ""
#endif

namespace brennix {

std::string_view BuiltInHomePage() {
    return BRENNIX_HOME_PAGE;
}

std::string HomePageLink(std::string_view page) {
    std::string_view rest;
    for (const std::string_view scheme : {"https://", "http://"}) {
        if (page.size() > scheme.size() && EqualNoCase(page.substr(0, scheme.size()), scheme)) {
            rest = page.substr(scheme.size());
        }
    }
    // The link's text goes into markup on Windows and is opened by the shell: nothing in it
    // may end the markup or the address.
    const bool plain = !rest.empty() && std::all_of(page.begin(), page.end(), [](char c) {
        return c > ' ' && c < 0x7F && c != '"' && c != '<' && c != '>';
    });
    return plain ? std::string(page) : std::string();
}

} // namespace brennix
