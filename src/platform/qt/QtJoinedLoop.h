#pragma once

#include "platform/EventLoop.h"

#include <QObject>
#include <memory>

namespace brennix {

// Qt's dispatcher serves the program's loop from then on, in Qt's loop and in every nested
// one (a menu's, a modal dialog's), for as long as the returned object lives.
std::unique_ptr<QObject> JoinLoop(IJoinableLoop& loop);

} // namespace brennix
