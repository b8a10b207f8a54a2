#include "window/KeyCommands.h"
