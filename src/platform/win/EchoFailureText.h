#pragma once

#include <string>
#include <string_view>

namespace brennix {

// Why a lookup of the external address failed, in words for the user, from WinHTTP's error
// code (ERROR_WINHTTP_*) and the host that was asked. The common failures get short texts of
// their own; any other code gets the system's text for it, or its number.
std::string EchoFailureText(unsigned long code, std::string_view host);

// The WinHTTP error that says most of a failed secure connection: WinHTTP reports every
// certificate fault as ERROR_WINHTTP_SECURE_FAILURE and tells the reasons apart only in the
// flags (WINHTTP_CALLBACK_STATUS_FLAG_*) of the secure-failure notification before it.
unsigned long SecureFailureCode(unsigned long flags, unsigned long code);

// The failure when the service answered with a status other than 2xx.
std::string EchoStatusText(unsigned long status);

} // namespace brennix
