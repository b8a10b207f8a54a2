#pragma once

#include <string>
#include <string_view>

namespace brennix {

// The project's home page as the build was configured with it (BRENNIX_HOME_PAGE); empty
// when the build names none.
std::string_view BuiltInHomePage();

// The address the options window links to for `page`: the page itself when it is a plain web
// address (http:// or https://, then visible ASCII without blanks, quotes or angle brackets),
// otherwise empty, and the window then shows no link rather than a wrong one.
std::string HomePageLink(std::string_view page);

} // namespace brennix
