/*
 * Brings the answer of the lookup's worker back to the thread that created this object. Start
 * keeps the callback and gives the worker a message-only window to post to; Procedure finds the
 * object through the window's user data and calls Arrived, which takes the answer and runs the
 * callback. The kept callback is also what Running reports. The creating thread must dispatch
 * messages, or a posted answer is not delivered.
 */
#include "platform/win/WinEchoService.h"

#include <windows.h>

#include <utility>

namespace brennix {

namespace {

constexpr UINT kAnswered = WM_APP + 1;
constexpr const wchar_t* kClassName = L"BrennixEchoAnswers";

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAnswered) {
        if (auto* self =
                reinterpret_cast<WinEchoService*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            self->Arrived();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOnce() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

WinEchoService::WinEchoService() {
    RegisterOnce();
    window_ = CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

WinEchoService::~WinEchoService() {
    if (window_ != nullptr) {
        // Cleared first, so a message handled while the window is being destroyed finds no object
        // to call.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void WinEchoService::Start(const std::string& url, std::function<void(const EchoAnswer&)> ended) {
    if (Running()) {
        return;
    }
    ended_ = std::move(ended);
    if (window_ == nullptr) {
        Arrived();
        return;
    }
    // The result is not needed: a URL that cannot be used posts its error as an answer too, so the
    // callback still runs.
    lookup_.Start(url, window_, kAnswered);
}

void WinEchoService::Arrived() {
    if (!ended_) {
        return;
    }
    EchoAnswer answer = window_ != nullptr ? lookup_.TakeAnswer() : EchoAnswer{};
    if (window_ == nullptr) {
        answer.error = "The lookup could not start: no window for its answer.";
    }
    // A body of the full limit was cut there.
    answer.whole = answer.ok && answer.body.size() < kEchoAnswerLimit;
    // Moved out before the call, so Running is already false and the callback can start the next
    // lookup.
    auto ended = std::move(ended_);
    ended_ = nullptr;
    ended(answer);
}

} // namespace brennix
