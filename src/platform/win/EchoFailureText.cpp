/*
 * Turns the codes and flags WinHTTP gives for a failed lookup into one sentence for the user. A
 * secure failure takes two steps: SecureFailureCode narrows the general code by the notification's
 * flags, and EchoFailureText words the code that comes out. Codes without a wording here fall
 * through to the system's message table. An answer with an unwanted HTTP status has no WinHTTP
 * code, so EchoStatusText takes the status itself. Nothing is kept between calls.
 */
#include "platform/win/EchoFailureText.h"

#include "platform/EchoLookup.h"
#include "platform/EchoResponse.h"
#include "platform/win/WideText.h"

#include <windows.h>

#include <winhttp.h>

namespace brennix {
namespace {

// The system's text for a WinHTTP code: WinHTTP keeps its messages in its own module.
std::string SystemText(unsigned long code) {
    wchar_t* text = nullptr;
    // The module's messages are searched before the system's. Inserts are ignored because no
    // arguments are passed for them.
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                        FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM;
    // With ALLOCATE_BUFFER the function stores a pointer to memory of its own in `text`, hence the
    // cast; LocalFree must release it.
    const DWORD length = ::FormatMessageW(flags, ::GetModuleHandleW(L"winhttp.dll"), code, 0,
                                          reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words(text != nullptr ? text : L"", length);
    ::LocalFree(text);
    // The caller puts the error number and a full stop after these words, so "Text.\r\n" has to
    // become "Text".
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                              words.back() == L' ' || words.back() == L'.')) {
        words.pop_back();
    }
    return WideToUtf8(words);
}

} // namespace

std::string EchoFailureText(unsigned long code, std::string_view host) {
    // A string_view cannot be joined to a literal with +, so the host is copied once for all
    // cases.
    const std::string name(host);
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
        // The division drops any part of a second: 2500 ms would read as 2.
        return "The echo service did not answer within " + std::to_string(kEchoTimeoutMs / 1000) +
               " seconds.";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return "Host " + name + " not found.";
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return "Could not connect to " + name + ".";
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return "The connection to " + name + " was closed.";
    case ERROR_WINHTTP_HEADER_SIZE_OVERFLOW:
        return "The echo service's answer has more than " +
               std::to_string(kEchoHeaderLimit / 1024) + " KB of headers.";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        return "The answer of " + name + " is not HTTP.";
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
        return "The secure connection to " + name + " failed: its certificate is not trusted.";
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        return "The secure connection to " + name +
               " failed: its certificate is made out to another name.";
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        return "The secure connection to " + name +
               " failed: its certificate has expired or is not valid yet.";
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        return "The secure connection to " + name + " failed: its certificate was revoked.";
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        return "The secure connection to " + name + " failed.";
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
        return "The echo service's address is not an http or https URL.";
    default:
        break;
    }
    // Empty words mean that neither table knows the code; the number then stands alone.
    const std::string words = SystemText(code);
    return words.empty() ? "The lookup failed (error " + std::to_string(code) + ")."
                         : words + " (error " + std::to_string(code) + ").";
}

// Any code but the general secure failure passes through unchanged, so this may be called for
// every error.
unsigned long SecureFailureCode(unsigned long flags, unsigned long code) {
    if (code != ERROR_WINHTTP_SECURE_FAILURE) {
        return code;
    }
    // The most telling reason first: a certificate of an unknown issuer is also said to be
    // made out to another name when it is.
    const struct {
        unsigned long flag;
        unsigned long code;
    } reasons[] = {
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED, ERROR_WINHTTP_SECURE_CERT_REVOKED},
        {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA, ERROR_WINHTTP_SECURE_INVALID_CA},
        {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CERT, ERROR_WINHTTP_SECURE_INVALID_CERT},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID, ERROR_WINHTTP_SECURE_CERT_CN_INVALID},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID, ERROR_WINHTTP_SECURE_CERT_DATE_INVALID},
    };
    // The first match wins: with INVALID_CA and CERT_CN_INVALID both set, the result is
    // ERROR_WINHTTP_SECURE_INVALID_CA.
    for (const auto& reason : reasons) {
        if ((flags & reason.flag) != 0) {
            return reason.code;
        }
    }
    // No listed flag was set, so the general code stays and gets the sentence without a reason.
    return code;
}

std::string EchoStatusText(unsigned long status) {
    return "The echo service answered " + std::to_string(status) + ".";
}

} // namespace brennix
