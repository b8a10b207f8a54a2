/*
 * Checks how a failed WinHTTP request becomes a sentence for the user. The first test covers the
 * step that narrows a general certificate failure to a specific error code, using the flags
 * gathered from status notifications. The second starts from such codes and compares the finished
 * sentences, host name included. Both are tables of plain values, so no request is sent.
 */
#include "platform/win/EchoFailureText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <winhttp.h>

using namespace brennix;

// Flags count only when the code is the general ERROR_WINHTTP_SECURE_FAILURE; with no flag set
// that code comes back unchanged. Where two flags are set, one fault is told: revoked goes before
// unknown issuer, and unknown issuer before wrong name.
TEST(EchoFailureText, CertificateFaultsAreToldApartByTheNotificationsFlags) {
    struct Case {
        unsigned long flags;
        unsigned long code;
        unsigned long told;
    };
    const Case cases[] = {
        {0, ERROR_WINHTTP_SECURE_FAILURE, ERROR_WINHTTP_SECURE_FAILURE},
        {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA, ERROR_WINHTTP_SECURE_FAILURE,
         ERROR_WINHTTP_SECURE_INVALID_CA},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID, ERROR_WINHTTP_SECURE_FAILURE,
         ERROR_WINHTTP_SECURE_CERT_CN_INVALID},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID, ERROR_WINHTTP_SECURE_FAILURE,
         ERROR_WINHTTP_SECURE_CERT_DATE_INVALID},
        // An unknown issuer says more than the name it was made out to.
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA,
         ERROR_WINHTTP_SECURE_FAILURE, ERROR_WINHTTP_SECURE_INVALID_CA},
        {WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA,
         ERROR_WINHTTP_SECURE_FAILURE, ERROR_WINHTTP_SECURE_CERT_REVOKED},
        // Flags left over from a secure connection do not change another failure.
        {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA, ERROR_WINHTTP_TIMEOUT, ERROR_WINHTTP_TIMEOUT},
    };
    for (const Case& c : cases) {
        // The flags and code are printed because they are what tells one row from another when a
        // check fails.
        EXPECT_EQ(SecureFailureCode(c.flags, c.code), c.told) << c.flags << " " << c.code;
    }
}

TEST(EchoFailureText, SaysWhatWentWrongWithWhichHost) {
    struct Case {
        unsigned long code;
        const char* text;
    };
    // Whole sentences are compared, so the 5 seconds and 16 KB named in them must be changed here
    // when the wording changes.
    const Case cases[] = {
        {ERROR_WINHTTP_TIMEOUT, "The echo service did not answer within 5 seconds."},
        {ERROR_WINHTTP_NAME_NOT_RESOLVED, "Host api.example not found."},
        {ERROR_WINHTTP_CANNOT_CONNECT, "Could not connect to api.example."},
        {ERROR_WINHTTP_SECURE_INVALID_CA,
         "The secure connection to api.example failed: its certificate is not trusted."},
        {ERROR_WINHTTP_SECURE_CERT_CN_INVALID,
         "The secure connection to api.example failed: its certificate is made out to another "
         "name."},
        {ERROR_WINHTTP_SECURE_FAILURE, "The secure connection to api.example failed."},
        {ERROR_WINHTTP_HEADER_SIZE_OVERFLOW,
         "The echo service's answer has more than 16 KB of headers."},
        {ERROR_WINHTTP_UNRECOGNIZED_SCHEME,
         "The echo service's address is not an http or https URL."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EchoFailureText(c.code, "api.example"), c.text) << c.code;
    }
    // An HTTP status is an answer that did arrive, not a WinHTTP error, so it has its own function
    // and names no host.
    EXPECT_EQ(EchoStatusText(503), "The echo service answered 503.");
    // Any other code still names itself, with the system's words where it has them.
    const std::string other = EchoFailureText(ERROR_WINHTTP_LOGIN_FAILURE, "api.example");
    // Only the number is checked, since the system's words can differ between machines; 12015 is
    // the value of ERROR_WINHTTP_LOGIN_FAILURE.
    EXPECT_NE(other.find("(error 12015)"), std::string::npos) << other;
}
