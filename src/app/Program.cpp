/*
 * Starts the monitor in two steps: it is created on the window the program already holds, then
 * sampling starts and the options window opens if showoptions asks for it. StartProgram takes both
 * steps at once, while StartProgramAroundFirstFrame leaves the second to the first frame or a
 * timer, whichever comes first. program.Window must be set before either, because the monitor is
 * built on a reference to it.
 */
#include "app/HistoryKeeper.h"
#include "app/ProgramEntry.h"
#include "monitor/MonitorWindow.h"
#include "monitor/TForm1.h"

namespace brennix {

TProgram::TProgram() = default;
TProgram::TProgram(TProgram&&) noexcept = default;
TProgram& TProgram::operator=(TProgram&&) noexcept = default;

TProgram::~TProgram() {
    // Null once the program has been moved from.
    if (Window != nullptr) {
        Window->DestroyDialogs();
    }
    Form1.reset();
    Window.reset();
}

void StartMonitor(TPlatform platform, TProgram& program) {
    if (!platform.openHistory) {
        platform.openHistory = [](const std::string& settingsPath,
                                  const history::IRecorderClocks* clocks) {
            return OpenLinuxHistory(settingsPath, clocks);
        };
    }
    program.Form1 = std::make_unique<TForm1>(std::move(platform), *program.Window);
}

void FinishStart(TProgram& program) {
    TForm1& form1 = *program.Form1;
    // Another start's request may finish this one before the first frame does; the later call must
    // not start sampling again.
    if (form1.SamplingStarted()) {
        return;
    }
    form1.StartSampling();
    if (form1.showoptions) {
        form1.ShowOptions();
    }
}

void StartProgram(TPlatform platform, TProgram& program) {
    StartMonitor(std::move(platform), program);
    FinishStart(program);
}

std::function<void()> StartProgramAroundFirstFrame(TPlatform platform, TProgram& program,
                                                   IEventLoop& loop,
                                                   std::function<void()> beforeFinish) {
    StartMonitor(std::move(platform), program);
    // Both ways in may come; the first one finishes the start.
    struct Start {
        bool done = false;
        IEventLoop::Id wait = 0;
    };
    // Shared by the timer and the returned function, which hold separate copies of finish but must
    // see one done flag.
    auto start = std::make_shared<Start>();
    auto finish = [&program, &loop, start, beforeFinish = std::move(beforeFinish)] {
        if (!start->done) {
            start->done = true;
            loop.Remove(start->wait);
            beforeFinish();
            FinishStart(program);
        }
    };
    start->wait = loop.AddTimer(std::chrono::milliseconds(kFirstFrameWaitMs), [start, finish] {
        // Forgotten first, so that finish does not remove the timer that is just firing.
        start->wait = 0;
        finish();
        return false;
    });
    // Shown: the rest follows from the event loop, once the frame has gone out.
    return [&loop, finish] { loop.Post(finish); };
}

} // namespace brennix
