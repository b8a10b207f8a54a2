#pragma once

#include "app/Toolkit.h"
#include "app/qt/QtMonitorWindow.h"

#include <memory>

namespace brennix {

// The monitor as a Qt widget with its options window made by MakeOptions.
std::unique_ptr<TQtMonitorWindow> MakeQtMonitorWindow();

} // namespace brennix

// The toolkit part's entry (ToolkitOpener), looked up by name when the library is loaded.
extern "C" brennix::IToolkit*
brennix_join_toolkit(int* argc, char** argv, brennix::IJoinableLoop* loop, std::string* whyNot);
