#pragma once

#include "QtProgram.h"
#include "app/ProgramEntry.h"
#include "app/qt/QtMonitorWindow.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"

#include <memory>

namespace brennix {

// The program as it runs once started: the monitor on its window, sampling, with the
// options window made but not shown. Used like a pointer to the monitor.
class StartedProgram {
public:
    StartedProgram() = default;
    explicit StartedProgram(TPlatform platform)
        : program_(std::make_unique<TProgram>(QtProgram())) {
        StartMonitor(std::move(platform), *program_);
        program_->Form1->StartSampling();
        program_->Window->Options(true);
    }

    TForm1* get() const { return program_ ? program_->Form1.get() : nullptr; }
    TForm1* operator->() const { return get(); }
    TForm1& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { program_.reset(); }

    TFormOptions* Options() const { return OptionsOf(*program_); }
    TQtMonitorWindow& Window() const { return QtWindow(*program_); }

private:
    std::unique_ptr<TProgram> program_;
};

} // namespace brennix
