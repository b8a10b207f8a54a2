/*
 * Stands in for the screen and the clock with plain values that change only when a test sets them,
 * so size, monitor layout and time are repeatable.
 */
#pragma once

#include "platform/Clock.h"
#include "platform/Screen.h"

#include <utility>
#include <vector>

namespace brennix {

class FakeScreen final : public IScreen {
public:
    explicit FakeScreen(ScreenSize size = {1920, 1080}) : size_(size) {}
    ScreenSize PrimarySize() const override { return size_; }
    ScreenSize PrimaryPixelSize() const override { return size_; } // an unscaled screen
    void SetSize(ScreenSize size) { size_ = size; }
    // Several monitors side by side; none set: the one screen of SetSize.
    std::vector<MonitorArea> Monitors() const override {
        return monitors_.empty() ? IScreen::Monitors() : monitors_;
    }
    // Leaves the primary size as it was, so a test that needs both to agree sets both; an empty
    // list brings back the single screen.
    void SetMonitors(std::vector<MonitorArea> monitors) { monitors_ = std::move(monitors); }

private:
    ScreenSize size_;
    std::vector<MonitorArea> monitors_;
};

class FakeClock final : public IClock {
public:
    std::uint64_t NowMs() const override { return now_; }
    void Advance(std::uint64_t ms) { now_ += ms; }
    // Unlike Advance, this can move time backwards.
    void Set(std::uint64_t ms) { now_ = ms; }

private:
    // Starts above zero: Advance(250) on a new clock gives 1000250.
    std::uint64_t now_ = 1000000;
};

} // namespace brennix
