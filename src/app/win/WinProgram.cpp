/*
 * Starts the monitor, or hands over to one already running, then pumps messages until the loop
 * ends. The settings path goes both to the instance check and to the folder made for the history.
 * The system objects and the window are locals declared before the monitor that works through
 * them, so, destroyed in reverse order, they outlive it.
 */
#include "app/win/WinProgram.h"

#include "app/win/WinHistoryKeeper.h"
#include "app/win/WinMonitorWindow.h"
#include "app/win/WinSingleInstance.h"
#include "monitor/TForm1.h"
#include "options/win/WinOptionsDialog.h"
#include "platform/FileStore.h"
#include "platform/win/DecimalPoint.h"
#include "platform/win/IpHelperInterfaceTable.h"
#include "platform/win/ModelessDialogs.h"
#include "platform/win/SettingsLocation.h"
#include "platform/win/TickClock.h"
#include "platform/win/WideText.h"
#include "platform/win/WinNativeWindows.h"
#include "platform/win/WinScreen.h"
#include "platform/win/WinTray.h"
#include "traffic/FormatBytes.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <windows.h>

namespace brennix {

namespace {

// The trace file, opened once; every line is flushed, so a test reads it while we run.
std::function<void(std::string_view)> TraceToFile() {
    const wchar_t* path = _wgetenv(L"BRENNIX_TRACE");
    if (path == nullptr || *path == L'\0') {
        // An empty function stands for no trace. Callers test it first, since an empty
        // std::function throws when called.
        return {};
    }
    std::FILE* file = _wfopen(path, L"ab");
    if (file == nullptr) {
        return {};
    }
    // Copies of the closure share one FILE, closed when the last of them goes. The null check
    // comes first because shared_ptr would run fclose on a null pointer too.
    std::shared_ptr<std::FILE> owned(file, &std::fclose);
    return [owned](std::string_view step) {
        std::fwrite(step.data(), 1, step.size(), owned.get());
        std::fputc('\n', owned.get());
        std::fflush(owned.get());
    };
}

} // namespace

int RunWindowsProgram() {
    const std::string settingsPath = brennix::WindowsSettingsPath();
    TWinSingleInstance instance(settingsPath);
    // Finding a monitor running does not by itself end this start: we return only when the
    // hand-over answers that we need not run, and otherwise go on below.
    if (instance.policy.TakeLock() == brennix::TInstancePolicy::Start::Running) {
        if (const auto later = instance.policy.HandOver(settingsPath); !later.run) {
            if (!later.said.empty()) {
                std::fprintf(stderr, "%s\n", later.said.c_str());
            }
            return later.status;
        }
    }
    brennix::SetDisplayDecimalPoint(brennix::UserDecimalPoint());
    brennix::TickClock clock;
    brennix::WinScreen screen;
    brennix::IpHelperInterfaceTable interfaces;
    brennix::WinNativeWindows windows;
    brennix::WinTray tray;
    const auto trace = TraceToFile();

    TWinMonitorWindow window(
        trace, [&screen, &window](TForm1& monitor) -> std::unique_ptr<IOptionsWindow> {
            auto options = std::make_unique<brennix::TWinOptionsDialog>(monitor);
            if (monitor.KeepsHistory()) {
                options->SetHistoryAction([&window] { window.ShowHistory(); });
            }
            if (monitor.showoptions) {
                // On a first run the options open beside the monitor, both clear of the corner.
                options->SetFirstPlacement([&monitor, &screen](int width, int height) {
                    return brennix::OptionsPlaceOnFirstRun(width, height, monitor.OuterBounds(),
                                                           screen.PrimarySize());
                });
            }
            return options;
        });
    // The cast is unchecked and relies on the factory above, which makes no other type of options
    // window.
    window.SetOptionsShower(
        [](IOptionsWindow& options) { static_cast<brennix::TWinOptionsDialog&>(options).Show(); });
    // The settings folder is the program's own: made before the history, kept beside the
    // settings file, opens (a first run has written no settings yet). A folder that cannot be
    // made is said by the history's own failure.
    std::string folderProblem;
    const std::filesystem::path folder =
        std::filesystem::path(brennix::NativePath(settingsPath)).parent_path();
    // Making the folder stands first in the condition, so it happens with or without a trace; only
    // the report needs one.
    if (!brennix::MakeOwnFolder(brennix::WideToUtf8(folder.wstring()), folderProblem) && trace) {
        trace(folderProblem);
    }
    TPlatform platform{.clock = clock,
                       .screen = screen,
                       .settingsPath = settingsPath,
                       .trace = trace,
                       .interfaces = &interfaces,
                       .tray = &tray,
                       .windows = &windows};
    // Must come before the next line, which moves `platform` into the monitor.
    KeepWindowsHistory(platform, &tray, trace);
    TForm1 monitor(std::move(platform), window);
    monitor.StartSampling();
    if (monitor.showoptions) {
        monitor.ShowOptions();
    }
    instance.policy.Listen([&monitor] { monitor.ShowOptions(); });

    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error, so `> 0` ends the loop on both; a plain
    // truth test would go on after an error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (brennix::RouteDialogMessage(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace brennix
