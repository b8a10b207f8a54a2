#pragma once

#include "platform/Tray.h"

#include <array>
#include <string>
#include <vector>

namespace brennix {

// Records what the program shows in the tray; tests send events through Send.
class FakeTray final : public ITray {
public:
    void Add() override {
        shown = true;
        ++adds;
    }
    void Remove() override {
        shown = false;
        ++removes;
    }
    void Update(const std::uint32_t* pixels, std::string_view newTip) override {
        std::copy(pixels, pixels + picture.size(), picture.begin());
        tip = std::string(newTip);
        ++updates;
    }
    void OnEvent(std::function<void(TrayEvent, int, int)> h) override { handler = std::move(h); }
    void ShowMessage(std::string_view title, std::string_view text) override {
        messages.push_back(std::string(title) + ": " + std::string(text));
    }
    void Send(TrayEvent event, int x = 0, int y = 0) {
        if (handler) {
            handler(event, x, y);
        }
    }
    void SetMenu(const std::vector<TrayMenuEntry>& entries) override { menu = entries; }
    void OnMenuChosen(std::function<void(std::size_t)> h) override { menuHandler = std::move(h); }
    // The user chooses the entry at `index` in the desktop's copy of the menu.
    void Choose(std::size_t index) {
        if (menuHandler) {
            menuHandler(index);
        }
    }

    bool shown = false;
    int adds = 0;
    int removes = 0;
    int updates = 0;
    std::array<std::uint32_t, kSize * kSize> picture{};
    std::string tip;
    std::vector<std::string> messages; // "title: text"
    std::function<void(TrayEvent, int, int)> handler;
    std::vector<TrayMenuEntry> menu;
    std::function<void(std::size_t)> menuHandler;
};

} // namespace brennix
