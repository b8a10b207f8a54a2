#include "platform/win/WinEchoLookup.h"

#include "platform/EchoResponse.h"
#include "platform/win/EchoFailureText.h"
#include "platform/win/WideText.h"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

// The lookup runs WinHTTP in its asynchronous mode on a worker thread that waits for each
// step's notification, for the owner's "abandon" event or for the end of the time allowed,
// whichever comes first. So the worker alone owns and closes its handles, and a server that
// never answers, or an owner that goes away, ends the worker at once: WinHTTP's own time-outs
// apply to each step, not to the whole lookup. The worker is detached and holds the lookup's
// state by shared ownership: joining it would make the window that destroys the lookup wait
// for the network, and at program end the system ends a worker still waiting for WinHTTP.

namespace brennix {
namespace {

std::atomic<int> gWorkers{0};

// What WinHTTP's notifications tell of one request. WinHTTP may notify until it says the
// request handle is closing, possibly after the worker has given up, so this lives on the
// heap and that last notification frees it. The answer is read straight into it.
struct Call {
    HANDLE step = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD error = 0;
    DWORD secureFlags = 0;
    DWORD bytes = 0;
    char buffer[kEchoAnswerLimit];

    ~Call() { ::CloseHandle(step); }
};

void CALLBACK OnNotification(HINTERNET, DWORD_PTR context, DWORD status, void* info, DWORD length) {
    auto* call = reinterpret_cast<Call*>(context);
    if (call == nullptr) {
        return;
    }
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_SECURE_FAILURE:
        if (info != nullptr && length >= sizeof(DWORD)) {
            call->secureFlags = *static_cast<const DWORD*>(info);
        }
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        call->error = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
        ::SetEvent(call->step);
        break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        call->bytes = length;
        ::SetEvent(call->step);
        break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        call->bytes =
            info != nullptr && length >= sizeof(DWORD) ? *static_cast<const DWORD*>(info) : 0;
        ::SetEvent(call->step);
        break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        ::SetEvent(call->step);
        break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        delete call;
        break;
    default:
        break;
    }
}

class Handle {
public:
    explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HINTERNET get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Close() {
        if (handle_ != nullptr) {
            ::WinHttpCloseHandle(handle_);
            handle_ = nullptr;
        }
    }

private:
    HINTERNET handle_;
};

EchoAnswer Failure(std::string text) {
    EchoAnswer answer;
    answer.error = std::move(text);
    return answer;
}

struct Target {
    std::wstring host;
    std::wstring path;
    INTERNET_PORT port = 0;
    bool secure = false;
};

bool CrackUrl(const std::wstring& url, Target& target) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) ||
        parts.dwHostNameLength == 0 ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        return false;
    }
    target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (target.path.empty()) {
        target.path = L"/";
    }
    target.port = parts.nPort;
    target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    return true;
}

} // namespace

struct WinEchoLookup::Shared {
    std::mutex mutex;
    HWND window = nullptr;
    UINT message = 0;
    bool done = false;
    bool abandoned = false;
    EchoAnswer answer;
    // Set when the owner goes away; the worker then stops waiting for WinHTTP.
    HANDLE abandon = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);

    ~Shared() { ::CloseHandle(abandon); }

    // Keeps the answer and tells the window, unless the owner has gone.
    void Finish(EchoAnswer result) {
        const std::lock_guard lock(mutex);
        if (abandoned) {
            return;
        }
        answer = std::move(result);
        done = true;
        ::PostMessageW(window, message, 0, 0);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

enum class Step { Done, Abandoned, TimedOut };

// Waits for the notification of the step just started.
Step AwaitStep(const Call& call, HANDLE abandon, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const HANDLE events[] = {call.step, abandon};
    const DWORD woken =
        ::WaitForMultipleObjects(2, events, FALSE, left > 0 ? static_cast<DWORD>(left) : 0);
    if (woken == WAIT_OBJECT_0) {
        return Step::Done;
    }
    return woken == WAIT_OBJECT_0 + 1 ? Step::Abandoned : Step::TimedOut;
}

// The system's proxy choice where the system can make it (Windows 8.1 and later), else the
// proxy of the WinHTTP settings.
HINTERNET OpenSession() {
    const wchar_t* agent = L"Brennix";
    HINTERNET session =
        ::WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                      WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (session == nullptr) {
        session = ::WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    }
    return session;
}

EchoAnswer Fetch(const Target& target, HANDLE abandon, Clock::time_point deadline) {
    const std::string host = WideToUtf8(target.host);
    const auto failed = [&](DWORD code) { return Failure(EchoFailureText(code, host)); };
    Handle session(OpenSession());
    if (!session) {
        return failed(::GetLastError());
    }
    ::WinHttpSetTimeouts(session.get(), kEchoTimeoutMs, kEchoTimeoutMs, kEchoTimeoutMs,
                         kEchoTimeoutMs);
    Handle connection(::WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
    if (!connection) {
        return failed(::GetLastError());
    }
    Handle request(::WinHttpOpenRequest(connection.get(), L"GET", target.path.c_str(), nullptr,
                                        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                        target.secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) {
        return failed(::GetLastError());
    }
    // WinHTTP fails the request once the headers pass this, and with it ends the connection.
    DWORD headerLimit = static_cast<DWORD>(kEchoHeaderLimit);
    ::WinHttpSetOption(request.get(), WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, &headerLimit,
                       sizeof(headerLimit));
    auto* call = new Call;
    auto context = reinterpret_cast<DWORD_PTR>(call);
    if (!::WinHttpSetOption(request.get(), WINHTTP_OPTION_CONTEXT_VALUE, &context,
                            sizeof(context)) ||
        ::WinHttpSetStatusCallback(request.get(), OnNotification,
                                   WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS |
                                       WINHTTP_CALLBACK_FLAG_SECURE_FAILURE |
                                       WINHTTP_CALLBACK_FLAG_HANDLES,
                                   0) == WINHTTP_INVALID_STATUS_CALLBACK) {
        const DWORD error = ::GetLastError();
        request.Close();
        // No notification frees it: the callback was never in place.
        delete call;
        return failed(error);
    }
    // From here on the request handle's closing notification frees the call.
    const auto step = [&](BOOL started) {
        if (!started) {
            return failed(::GetLastError());
        }
        switch (AwaitStep(*call, abandon, deadline)) {
        case Step::Done:
            return call->error == 0 ? EchoAnswer{true, {}, {}}
                                    : failed(SecureFailureCode(call->secureFlags, call->error));
        case Step::Abandoned:
            return Failure({});
        case Step::TimedOut:
            break;
        }
        return failed(ERROR_WINHTTP_TIMEOUT);
    };
    EchoAnswer sent = step(::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                                WINHTTP_NO_REQUEST_DATA, 0, 0, context));
    if (!sent.ok) {
        return sent;
    }
    EchoAnswer headers = step(::WinHttpReceiveResponse(request.get(), nullptr));
    if (!headers.ok) {
        return headers;
    }
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!::WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                               WINHTTP_NO_HEADER_INDEX)) {
        return failed(::GetLastError());
    }
    if (status < 200 || status > 299) {
        return Failure(EchoStatusText(status));
    }
    std::size_t got = 0;
    // Asked what has arrived before each read: a read of more than that may wait for the rest,
    // and an address that came before the service stalled still counts.
    while (got < kEchoAnswerLimit) {
        call->bytes = 0;
        EchoAnswer arrived = step(::WinHttpQueryDataAvailable(request.get(), nullptr));
        if (arrived.ok && call->bytes > 0) {
            const auto want =
                std::min<DWORD>(call->bytes, static_cast<DWORD>(kEchoAnswerLimit - got));
            call->bytes = 0;
            arrived = step(::WinHttpReadData(request.get(), call->buffer + got, want, nullptr));
        }
        if (!arrived.ok) {
            arrived.body.assign(call->buffer, got);
            return arrived;
        }
        if (call->bytes == 0) {
            break;
        }
        got += call->bytes;
    }
    // The rest of a long answer is not wanted: closing the request drops the connection.
    return EchoAnswer{true, std::string(call->buffer, got), {}};
}

} // namespace

WinEchoLookup::WinEchoLookup() = default;

WinEchoLookup::~WinEchoLookup() {
    if (!shared_) {
        return;
    }
    const std::lock_guard lock(shared_->mutex);
    shared_->abandoned = true;
    ::SetEvent(shared_->abandon);
}

bool WinEchoLookup::Start(const std::string& url, HWND__* window, unsigned message) {
    if (Running()) {
        return false;
    }
    auto shared = std::make_shared<Shared>();
    shared->window = window;
    shared->message = message;
    shared_ = shared;
    Target target;
    if (!CrackUrl(Utf8ToWide(url), target)) {
        shared->Finish(Failure(EchoFailureText(ERROR_WINHTTP_INVALID_URL, {})));
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(kEchoTimeoutMs);
    try {
        ++gWorkers;
        std::thread([shared, target, deadline] {
            EchoAnswer answer = Fetch(target, shared->abandon, deadline);
            shared->Finish(std::move(answer));
            --gWorkers;
        }).detach();
    } catch (const std::system_error& error) {
        --gWorkers;
        shared->Finish(Failure(std::string("The lookup could not start: ") + error.what()));
        return false;
    }
    return true;
}

bool WinEchoLookup::Running() const {
    if (!shared_) {
        return false;
    }
    const std::lock_guard lock(shared_->mutex);
    return !shared_->done;
}

EchoAnswer WinEchoLookup::TakeAnswer() {
    if (!shared_) {
        return {};
    }
    {
        const std::lock_guard lock(shared_->mutex);
        if (!shared_->done) {
            return {};
        }
    }
    EchoAnswer answer = std::move(shared_->answer);
    shared_.reset();
    return answer;
}

int WinEchoLookup::WorkersRunning() {
    return gWorkers.load();
}

} // namespace brennix
