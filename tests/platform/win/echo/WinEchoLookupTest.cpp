#include "platform/win/WinEchoLookup.h"
#include "platform/EchoLookup.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <wincrypt.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace brennix;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// WM_APP begins the range left to applications, so no system message can be mistaken for the
// lookup's.
constexpr UINT kAnswered = WM_APP + 7;
constexpr UINT_PTR kTickTimer = 1;
// An upper bound for the rate: Windows gives out timer messages when nothing else is queued and
// does not make up for missed ones.
constexpr UINT kTickMs = 20;

// An unset variable becomes an empty text, since a std::string must not be built from a null
// pointer.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Url(const char* scheme, const char* portVariable, const char* path) {
    return std::string(scheme) + "://localhost:" + Env(portVariable) + path;
}

// Makes the current user's root store trust the test's own certificate authority while the
// tests run (wine asks nobody; Windows would ask the user once), and forgets it afterwards.
class TrustedAuthority : public ::testing::Environment {
public:
    void SetUp() override {
        // Binary mode matters, as text mode on Windows would alter line ends and stop at a byte
        // 0x1A.
        std::ifstream file(Env("BRENNIX_TEST_ECHO_AUTHORITY"), std::ios::binary);
        const std::vector<BYTE> der{std::istreambuf_iterator<char>(file), {}};
        ASSERT_FALSE(der.empty()) << "no authority in BRENNIX_TEST_ECHO_AUTHORITY";
        store_ = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER,
                                 L"ROOT");
        ASSERT_NE(store_, nullptr);
        // Replacing lets the setup succeed when an interrupted run left the certificate behind.
        // The context stored in added_ is what TearDown removes.
        ASSERT_TRUE(::CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, der.data(),
                                                       static_cast<DWORD>(der.size()),
                                                       CERT_STORE_ADD_REPLACE_EXISTING, &added_))
            << ::GetLastError();
        // The system's chain engine reads the store afresh; it sees only what is saved.
        ASSERT_TRUE(::CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr))
            << ::GetLastError();
    }
    void TearDown() override {
        // gtest calls TearDown even after a failed SetUp, so either handle may still be null. The
        // deletion also frees the context, whether it succeeds or not, so added_ needs no release
        // of its own.
        if (added_ != nullptr) {
            ::CertDeleteCertificateFromStore(added_);
            ::CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
        }
        if (store_ != nullptr) {
            ::CertCloseStore(store_, 0);
        }
    }

private:
    HCERTSTORE store_ = nullptr;
    PCCERT_CONTEXT added_ = nullptr;
};

// Initialised before main, so the environment is registered before the tests start. gtest takes
// ownership and deletes the object.
const auto* const gAuthority = ::testing::AddGlobalTestEnvironment(new TrustedAuthority);

// The window that asks: a message-only window whose loop handles a timer while it waits for
// the lookup's message, so the test sees whether the window stays responsive.
class Asker {
public:
    Asker() {
        // Registering the same class name twice in a process fails, so the static does it for the
        // first Asker and later ones reuse the atom.
        static const ATOM kind = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = Procedure;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"BrennixEchoAsker";
            return ::RegisterClassW(&windowClass);
        }();
        window_ = ::CreateWindowExW(0, MAKEINTATOM(kind), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::SetTimer(window_, kTickTimer, kTickMs, nullptr);
    }
    ~Asker() { ::DestroyWindow(window_); }
    // The window stores this object's address, so a copy would share the window and destroy it
    // twice.
    Asker(const Asker&) = delete;
    Asker& operator=(const Asker&) = delete;

    HWND__* window() const { return window_; }
    int answers() const { return answers_; }
    int ticks() const { return ticks_; }

    // Runs the message loop until the lookup's message arrives or `limit` has passed.
    bool Await(milliseconds limit) {
        // Only messages handled from here on count. One that was posted earlier but still waits in
        // the queue is among them, which covers a Start that answers before it returns.
        const int before = answers_;
        Pump(limit, [&] { return answers_ > before; });
        return answers_ > before;
    }
    // Runs the message loop for `time`, or until `stop` says so.
    template <typename Stop> void Pump(milliseconds time, Stop stop) {
        const auto end = Clock::now() + time;
        while (!stop()) {
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
            if (left.count() <= 0) {
                return;
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()),
                                        QS_ALLINPUT);
            MSG message;
            // The queue is emptied before the next wait, because MsgWaitForMultipleObjects does
            // not wake for messages that were already there when the queue was last looked at. The
            // stop condition is asked after that, so one round may handle several messages.
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::DispatchMessageW(&message);
            }
        }
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null for the messages that arrive while CreateWindowExW is still running; they go to
        // DefWindowProcW.
        auto* self = reinterpret_cast<Asker*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && message == kAnswered) {
            ++self->answers_;
            return 0;
        }
        if (self != nullptr && message == WM_TIMER && wParam == kTickTimer) {
            ++self->ticks_;
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    int answers_ = 0;
    int ticks_ = 0;
};

struct Looked {
    bool started = false;
    bool posted = false;
    EchoAnswer answer;
    milliseconds took{};
};

Looked LookUp(const std::string& url) {
    Asker asker;
    WinEchoLookup lookup;
    Looked looked;
    const auto start = Clock::now();
    looked.started = lookup.Start(url, asker.window(), kAnswered);
    // Three times the lookup's own limit, so a lookup that fails to end shows as a missing message
    // instead of a hanging test.
    looked.posted = asker.Await(milliseconds(3 * kEchoTimeoutMs));
    looked.took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    // The lookup must count as finished once its message is handled, even if the worker thread is
    // still about to end.
    EXPECT_FALSE(lookup.Running()) << url;
    looked.answer = lookup.TakeAnswer();
    return looked;
}

// The workers of earlier lookups end just after they post their answers.
bool WorkersEnd(milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (WinEchoLookup::WorkersRunning() > 0 && Clock::now() < end) {
        ::Sleep(10);
    }
    // Asked afresh, since the loop may also have ended because the time was up.
    return WinEchoLookup::WorkersRunning() == 0;
}

// Whole runs of ten are added until the text is long enough, then it is cut: 13 gives
// 0123456789012.
std::string Digits(std::size_t length) {
    std::string digits;
    while (digits.size() < length) {
        digits += "0123456789";
    }
    digits.resize(length);
    return digits;
}

} // namespace

TEST(WinEchoLookup, AnswersAndFailuresOfTheService) {
    struct Case {
        std::string url;
        bool ok;
        std::string body;
        // Need only occur somewhere in the message; a successful case must have no message at all.
        std::string error;
    };
    const std::string address = "203.0.113.7\n";
    const Case cases[] = {
        {Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/"), true, address, ""},
        {Url("https", "BRENNIX_TEST_ECHO_SECURE", "/"), true, address, ""},
        // An answer without end: only its start is read, and the lookup still succeeds.
        {Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/endless"), true, Digits(kEchoAnswerLimit), ""},
        {Url("https", "BRENNIX_TEST_ECHO_SECURE", "/endless"), true, Digits(kEchoAnswerLimit), ""},
        {Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/missing"), false, "",
         "The echo service answered 404."},
        {Url("https", "BRENNIX_TEST_ECHO_SECURE", "/missing"), false, "",
         "The echo service answered 404."},
        // A certificate that no authority of the system vouches for is refused.
        {Url("https", "BRENNIX_TEST_ECHO_UNTRUSTED", "/"), false, "",
         "The secure connection to localhost failed"},
    };
    for (const Case& c : cases) {
        const Looked looked = LookUp(c.url);
        EXPECT_TRUE(looked.started) << c.url;
        ASSERT_TRUE(looked.posted) << c.url;
        EXPECT_EQ(looked.answer.ok, c.ok) << c.url << ": " << looked.answer.error;
        EXPECT_EQ(looked.answer.body.size(), c.body.size()) << c.url;
        // Compared as a truth value so that a failure prints the first 40 characters and not a
        // whole endless answer.
        EXPECT_TRUE(looked.answer.body == c.body)
            << c.url << ": " << looked.answer.body.substr(0, 40);
        if (c.ok) {
            EXPECT_EQ(looked.answer.error, "") << c.url;
        } else {
            EXPECT_NE(looked.answer.error.find(c.error), std::string::npos)
                << c.url << ": " << looked.answer.error;
        }
        // Half the time limit proves that no result came from running into it; the endless answers
        // must end by their size.
        EXPECT_LT(looked.took.count(), kEchoTimeoutMs / 2) << c.url;
    }
}

TEST(WinEchoLookup, RefusedPortFailsAtOnce) {
    const Looked looked = LookUp(Url("http", "BRENNIX_TEST_ECHO_REFUSED", "/"));
    ASSERT_TRUE(looked.posted);
    EXPECT_FALSE(looked.answer.ok);
    EXPECT_EQ(looked.answer.error, "Could not connect to localhost.");
    EXPECT_LT(looked.took.count(), kEchoTimeoutMs / 2);
}

TEST(WinEchoLookup, UnusableUrlIsAnsweredWithoutLookingUp) {
    for (const char* url : {"ftp://localhost/", "not a url", ""}) {
        const Looked looked = LookUp(url);
        // Start refuses, yet the message still comes and the error waits in the answer, so a
        // window can handle this failure on the same path as the others.
        EXPECT_FALSE(looked.started) << url;
        ASSERT_TRUE(looked.posted) << url;
        EXPECT_FALSE(looked.answer.ok) << url;
        EXPECT_EQ(looked.answer.error, "The echo service's address is not an http or https URL.")
            << url;
    }
}

TEST(WinEchoLookup, SilentServiceFailsInTimeWhileTheWindowKeepsWorking) {
    Asker asker;
    WinEchoLookup lookup;
    // Before any lookup the answer is empty, not an error.
    EXPECT_EQ(lookup.TakeAnswer().error, "");
    const auto start = Clock::now();
    ASSERT_TRUE(
        lookup.Start(Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/silent"), asker.window(), kAnswered));
    EXPECT_TRUE(lookup.Running());
    // One lookup at a time.
    EXPECT_FALSE(
        lookup.Start(Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/"), asker.window(), kAnswered));
    // The check below compares with this count: a wait of 5000 ms would need 5000 / 20 / 4 = 62
    // further ticks.
    const int ticksBefore = asker.ticks();
    ASSERT_TRUE(asker.Await(milliseconds(3 * kEchoTimeoutMs)));
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
    EXPECT_GE(took, kEchoTimeoutMs - 100);
    EXPECT_LE(took, kEchoTimeoutMs + 1500);
    // The timer ticked all along: a quarter of its ticks is plenty for a loaded machine, and
    // none would come while the window's thread waited for the network.
    EXPECT_GE(asker.ticks() - ticksBefore, static_cast<int>(took / kTickMs / 4));
    EXPECT_FALSE(lookup.Running());
    const EchoAnswer answer = lookup.TakeAnswer();
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, "The echo service did not answer within 5 seconds.");
    // Taken once.
    EXPECT_EQ(lookup.TakeAnswer().error, "");
    // The second Start, refused because a lookup was running, posts nothing.
    EXPECT_EQ(asker.answers(), 1);
}

TEST(WinEchoLookup, DestroyedWhileRunningEndsItsWorkerAndNeverPosts) {
    // The count covers the workers of all lookups in the process, so those of earlier tests must
    // be gone before it can tell about this one.
    ASSERT_TRUE(WorkersEnd(milliseconds(2000)));
    Asker asker;
    const struct {
        const char* scheme;
        const char* port;
    } services[] = {{"http", "BRENNIX_TEST_ECHO_PLAIN"}, {"https", "BRENNIX_TEST_ECHO_SECURE"}};
    for (const auto& service : services) {
        auto lookup = std::make_unique<WinEchoLookup>();
        ASSERT_TRUE(
            lookup->Start(Url(service.scheme, service.port, "/silent"), asker.window(), kAnswered));
        // Gives the worker time to get into its request, so that the destruction interrupts it.
        // The condition is never true, so the full time passes.
        asker.Pump(milliseconds(150), [] { return false; });
        EXPECT_TRUE(lookup->Running()) << service.scheme;
        lookup.reset();
    }
    // Well before the lookups' own time is up.
    EXPECT_TRUE(WorkersEnd(milliseconds(kEchoTimeoutMs / 2)));
    // The worker's end alone does not prove silence, as a message it posted could still be queued;
    // this gives it the chance to arrive.
    asker.Pump(milliseconds(300), [] { return false; });
    EXPECT_EQ(asker.answers(), 0);
}

bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Headers that never end: the lookup fails within its time, and the service sees its
// connection end, so nothing more is taken in.
TEST(WinEchoLookup, AHeaderFloodEndsWithItsConnection) {
    const auto hangups = [] {
        return LookUp(Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/hangups")).answer.body;
    };
    const std::string before = hangups();
    ASSERT_FALSE(before.empty());
    const Looked looked = LookUp(Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/headers"));
    ASSERT_TRUE(looked.posted);
    EXPECT_FALSE(looked.answer.ok);
    EXPECT_LE(looked.took.count(), kEchoTimeoutMs + 1500);
    if (UnderWine()) {
        // Wine's WinHTTP (8.0) takes header lines in without a limit in its own worker, which
        // closing the request does not stop; Windows' ends the request at the header limit.
        std::printf("under wine: the header flood ends with: %s\n", looked.answer.error.c_str());
        return;
    }
    EXPECT_EQ(looked.answer.error, "The echo service's answer has more than 16 KB of headers.");
    const std::string after = std::to_string(std::stoi(before) + 1) + "\n";
    const auto end = Clock::now() + milliseconds(3000);
    std::string seen = hangups();
    while (seen != after && Clock::now() < end) {
        ::Sleep(100);
        seen = hangups();
    }
    EXPECT_EQ(seen, after) << "the flood still runs after " << looked.took.count()
                           << " ms: " << looked.answer.error;
}

// A service that stalls after the whole address: what came is kept with the failure.
TEST(WinEchoLookup, WhatCameBeforeAStallIsKept) {
    const Looked looked = LookUp(Url("http", "BRENNIX_TEST_ECHO_PLAIN", "/stalled"));
    ASSERT_TRUE(looked.posted);
    EXPECT_FALSE(looked.answer.ok);
    EXPECT_EQ(looked.answer.error, "The echo service did not answer within 5 seconds.");
    EXPECT_EQ(looked.answer.body, "203.0.113.7\n");
}
