#pragma once

#include "options/MemoryControls.h"

// The controls of the options window in memory, as the tests work them.
using FakeControls = brennix::TMemoryControls;
