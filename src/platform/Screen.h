#pragma once

namespace brennix {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// The primary screen, as the window placement and the history width need it.
class IScreen {
public:
    virtual ~IScreen() = default;
    virtual ScreenSize PrimarySize() const = 0;
};

} // namespace brennix
