/*
 * Answers screen queries from a cache that a change notice from the window empties and the next
 * query refills.
 */
#include "app/X11WindowScreen.h"

#include "app/X11MonitorWindow.h"

namespace brennix {

TX11WindowScreen::~TX11WindowScreen() {
    // The posted call captures this object.
    loop_.Remove(handle_);
}

void TX11WindowScreen::SetWindow(TX11MonitorWindow* window) {
    window_ = window;
    window_->SetScreenChangeHandler([this] { known_.reset(); });
}

const TX11WindowScreen::Answers& TX11WindowScreen::Known() const {
    if (!known_) {
        known_ = Answers{screen_.PrimarySize(), screen_.PrimaryPixelSize(), screen_.Monitors()};
        // A nonzero handle_ means a flush is already waiting, so several refills before the loop
        // runs post just one.
        if (handle_ == 0 && window_ != nullptr) {
            handle_ = loop_.Post([this] {
                handle_ = 0;
                window_->Flush();
            });
        }
    }
    return *known_;
}

} // namespace brennix
