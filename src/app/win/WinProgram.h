#pragma once

namespace brennix {

// Runs brennix.exe: the monitor on its window, sampling from the start, until its window
// closes or the session ends. The environment variable BRENNIX_TRACE names a file that
// receives the monitor's steps, one a line (for tests; nothing is written without it).
int RunWindowsProgram();

} // namespace brennix
