/*
 * Checks how an echo service's answer is turned into an address, with tables of literal cases in
 * which a new case is one more row. LeadingAddress only cuts text, while ReadEchoAnswer also
 * weighs whether the answer is complete. The last test covers the URL helpers used around such a
 * request.
 */
#include "options/ExternalAddress.h"

#include <gtest/gtest.h>

using namespace brennix;

// Only the leading run of digits and dots is taken, and it is not checked for being an address:
// "2001:db8::1" stops at the colon and gives "2001", and ".5." passes whole.
TEST(ExternalAddress, LeadingDigitsAndDots) {
    const struct {
        const char* answer;
        const char* address;
    } cases[] = {{"203.0.113.7\n", "203.0.113.7"},
                 {"203.0.113.7 more text", "203.0.113.7"},
                 {"<html><body>203.0.113.7</body></html>", ""},
                 {"ip=203.0.113.7", ""},
                 {"2001:db8::1", "2001"},
                 {".5.", ".5."},
                 {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingAddress(c.answer), c.address) << c.answer;
    }
}

TEST(ExternalAddress, WhatAnAnswerSaysOfTheAddress) {
    const struct {
        const char* answer;
        bool whole;
        EchoReading reading;
    } cases[] = {{"203.0.113.7\n", true, EchoReading::Address},
                 {"203.0.113.7", true, EchoReading::Address},
                 {"203.0.113.7\n", false, EchoReading::Address},
                 {"203.0.113.7 and more", false, EchoReading::Address},
                 {"203.0.113.7", false, EchoReading::Unfinished},
                 {"", false, EchoReading::Unfinished},
                 {"", true, EchoReading::Empty},
                 {"<html>", true, EchoReading::NoAddress},
                 {"<ht", false, EchoReading::NoAddress},
                 {" 203.0.113.7", true, EchoReading::NoAddress}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReadEchoAnswer(c.answer, c.whole), c.reading) << c.answer << " " << c.whole;
    }
}

TEST(ExternalAddress, ServiceUrlHostAndHint) {
    // A null or empty first argument falls back to the second.
    EXPECT_EQ(EchoServiceUrl(nullptr, "https://a.example/"), "https://a.example/");
    EXPECT_EQ(EchoServiceUrl("", "https://a.example/"), "https://a.example/");
    EXPECT_EQ(EchoServiceUrl("http://127.0.0.1:8080/", "https://a.example/"),
              "http://127.0.0.1:8080/");
    const struct {
        const char* url;
        const char* host;
    } hosts[] = {{"https://api.ipify.org/", "api.ipify.org"},
                 {"http://127.0.0.1:8080/", "127.0.0.1"},
                 {"http://user@example.net", "example.net"},
                 {"http://[::1]:80/", "[::1]"},
                 {"example.org/x", "example.org"}};
    for (const auto& h : hosts) {
        EXPECT_EQ(HostOfUrl(h.url), h.host) << h.url;
    }
    EXPECT_EQ(LookupHint("https://api.ipify.org/"),
              "try to get external IP-address from \"api.ipify.org\"");
}
