#pragma once

#include "app/ProgramEntry.h"
#include "app/qt/QtMonitorWindow.h"
#include "app/qt/QtToolkit.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"

namespace brennix {

// The program on the toolkit's monitor window, as it runs where it has no window of its own.
inline TProgram QtProgram() {
    TProgram program;
    program.Window = MakeQtMonitorWindow();
    return program;
}

inline TQtMonitorWindow& QtWindow(const TProgram& program) {
    return dynamic_cast<TQtMonitorWindow&>(*program.Window);
}

// The options window, once made.
inline TFormOptions* OptionsOf(const TProgram& program) {
    return dynamic_cast<TFormOptions*>(program.Window->Options(false));
}

} // namespace brennix
