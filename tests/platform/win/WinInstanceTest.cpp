#include "platform/win/WinInstance.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace brennix {
namespace {

using namespace std::chrono_literals;
using Take = IInstanceLock::Take;

TEST(WinInstanceLock, OneHolderPerSettingsFileHoweverItIsSpelled) {
    WinInstanceLock first("C:\\Users\\u\\AppData\\Roaming\\Brennix\\brennix.ini");
    ASSERT_EQ(first.TryTake(), Take::Taken);
    EXPECT_EQ(first.TryTake(), Take::Taken) << "held already";
    WinInstanceLock same("c:/users/U/appdata/roaming/brennix/BRENNIX.INI");
    EXPECT_EQ(same.TryTake(), Take::Held);
    WinInstanceLock other("C:\\Users\\u\\AppData\\Roaming\\Brennix\\other.ini");
    EXPECT_EQ(other.TryTake(), Take::Taken);
    // A start that found it held keeps nothing open, so the holder's end frees it.
    EXPECT_EQ(same.TryTake(), Take::Held);
    first.Release();
    EXPECT_EQ(same.TryTake(), Take::Taken);
}

// The later start's line, sent from another thread while this one's message loop answers.
bool SendMeanwhile(WinHandOverChannel& channel, std::string message,
                   std::chrono::milliseconds wait) {
    std::atomic<int> answer{-1};
    std::thread sender([&] { answer = channel.Send(message, wait) ? 1 : 0; });
    while (answer < 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
    sender.join();
    return answer == 1;
}

TEST(WinHandOverChannel, TheRunningOneAnswersWhatItActsOn) {
    const std::string settings = "C:\\brennix-test\\brennix.ini";
    WinHandOverChannel running(settings);
    std::vector<std::string> heard;
    ASSERT_TRUE(running.Listen([&heard](std::string_view message) {
        heard.emplace_back(message);
        return message == "show-options";
    }));
    WinHandOverChannel later("c:/BRENNIX-TEST/brennix.ini");
    EXPECT_TRUE(SendMeanwhile(later, "show-options", 2s));
    EXPECT_FALSE(SendMeanwhile(later, "quit", 2s));
    EXPECT_FALSE(SendMeanwhile(later, std::string(1000, 'x'), 2s));
    EXPECT_EQ(heard, (std::vector<std::string>{"show-options", "quit"}))
        << "the long line is not heard";

    WinHandOverChannel elsewhere("C:\\brennix-test\\other.ini");
    EXPECT_FALSE(elsewhere.Send("show-options", 500ms)) << "no one listens for that file";
    running.StopListening();
    EXPECT_FALSE(later.Send("show-options", 500ms)) << "no longer listening";
    EXPECT_EQ(heard.size(), 2u);
}

TEST(WinHandOverChannel, ALaterStartGivesUpOnAMonitorThatDoesNotAnswer) {
    WinHandOverChannel running("C:\\brennix-test\\busy.ini");
    ASSERT_TRUE(running.Listen([](std::string_view) { return true; }));
    // This thread never reads its messages: the running monitor is stuck.
    std::atomic<int> answer{-1};
    const auto began = std::chrono::steady_clock::now();
    std::thread sender([&] {
        WinHandOverChannel later("C:\\brennix-test\\busy.ini");
        answer = later.Send("show-options", 300ms) ? 1 : 0;
    });
    sender.join();
    EXPECT_EQ(answer, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 250ms);
}

} // namespace
} // namespace brennix
