// The external address lookup as the options window asks it, against the echo services the
// script starts: the answer comes through its callback on the asking thread while that
// thread's messages are handled.
#include "platform/win/WinEchoService.h"
#include "platform/EchoLookup.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace brennix;

namespace {

std::string ServiceUrl(const char* scheme, const char* portVariable, const char* path) {
    const char* port = std::getenv(portVariable);
    return std::string(scheme) + "://localhost:" + (port != nullptr ? port : "") + path;
}

struct Ended {
    bool called = false;
    EchoAnswer answer;
    DWORD thread = 0;
};

// Handles this thread's messages until `done`, or for at most three lookups' time.
void HandleMessagesUntil(const bool& done) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kEchoTimeoutMs);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Asks `url` and waits for the answer.
Ended Ask(WinEchoService& service, const std::string& url) {
    Ended ended;
    service.Start(url, [&ended](const EchoAnswer& answer) {
        ended.called = true;
        ended.answer = answer;
        ended.thread = GetCurrentThreadId();
    });
    HandleMessagesUntil(ended.called);
    return ended;
}

TEST(WinEchoService, AnswersComeOnTheAskingThread) {
    const struct {
        std::string url;
        bool ok;
        bool whole;
        std::size_t body;
    } cases[] = {
        {ServiceUrl("http", "BRENNIX_TEST_ECHO_PLAIN", "/"), true, true, 12},
        {ServiceUrl("https", "BRENNIX_TEST_ECHO_SECURE", "/"), true, true, 12},
        // Only the start of an answer without end is read: not all of it.
        {ServiceUrl("http", "BRENNIX_TEST_ECHO_PLAIN", "/endless"), true, false, kEchoAnswerLimit},
        {ServiceUrl("http", "BRENNIX_TEST_ECHO_PLAIN", "/missing"), false, false, 0},
        // A URL that cannot be asked ends the lookup the same way.
        {"no url", false, false, 0},
    };
    for (const auto& c : cases) {
        WinEchoService service;
        const Ended ended = Ask(service, c.url);
        ASSERT_TRUE(ended.called) << c.url;
        EXPECT_EQ(ended.thread, GetCurrentThreadId()) << c.url;
        EXPECT_FALSE(service.Running()) << c.url;
        EXPECT_EQ(ended.answer.ok, c.ok) << c.url << ": " << ended.answer.error;
        EXPECT_EQ(ended.answer.whole, c.whole) << c.url;
        EXPECT_EQ(ended.answer.body.size(), c.body) << c.url;
        EXPECT_EQ(ended.answer.error.empty(), c.ok) << c.url << ": " << ended.answer.error;
    }
}

// One lookup at a time: a second start while one runs is ignored, and its callback never
// comes; once the first has ended, the next starts.
TEST(WinEchoService, OneLookupAtATime) {
    WinEchoService service;
    const std::string url = ServiceUrl("http", "BRENNIX_TEST_ECHO_PLAIN", "/");
    bool first = false;
    int second = 0;
    service.Start(url, [&first](const EchoAnswer&) { first = true; });
    EXPECT_TRUE(service.Running());
    service.Start(url, [&second](const EchoAnswer&) { ++second; });
    HandleMessagesUntil(first);
    EXPECT_TRUE(first);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(Ask(service, url).called);
}

} // namespace
