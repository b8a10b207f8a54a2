#pragma once

#include "app/TPlatform.h"

#include <QPoint>

#include <memory>

class TForm1;
class TFormOptions;
class QWidget;

// The two windows of a running program, in creation order.
struct TProgram {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TFormOptions> FormOptions;
    ~TProgram();
};

// Creates the monitor window, then the options window (which starts sampling), and on a
// first run shows the options window towards the lower right corner of the screen.
void StartProgram(TPlatform platform, TProgram& program);

// Top = screen height - options height - monitor height - 32, left likewise, all outer
// sizes; returns the position given.
QPoint PlaceOptionsOnFirstRun(QWidget& options, const QWidget& monitor, brennix::ScreenSize screen);

// Runs the whole program: the two windows, the message loop, and every way to end it
// (window close, Alt/Ctrl+X, SIGTERM/SIGINT/SIGHUP, end of the desktop session).
int RunProgram(int argc, char** argv);
