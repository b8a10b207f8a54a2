#pragma once

#include <string>

// One monitor per settings file: two would each write their own totals over the other's.
// The first start holds a named mutex for the file; a later start asks it to show its options
// window and ends.
class TWinSingleInstance {
public:
    explicit TWinSingleInstance(const std::string& settingsPath);
    ~TWinSingleInstance();
    TWinSingleInstance(const TWinSingleInstance&) = delete;
    TWinSingleInstance& operator=(const TWinSingleInstance&) = delete;

    // No other monitor runs with this settings file.
    bool First() const { return first_; }
    // The window message a monitor of this settings file answers by showing its options.
    unsigned ShowOptionsMessage() const { return showOptions_; }
    // Asks the monitor that runs with this settings file to show its options window.
    void AskRunningToShowOptions() const;

private:
    void* mutex_ = nullptr;
    bool first_ = true;
    unsigned showOptions_ = 0;
};
