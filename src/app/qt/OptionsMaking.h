#pragma once

#include <functional>

namespace brennix {

class TForm1;
class TFormOptions;

// The options window of `monitor`, placed where it belongs when first shown: on a first run
// towards the monitor's corner of the screen, otherwise centred, and never under the monitor.
// `historyAction`: what its history button opens (none: no history kept).
TFormOptions* MakeOptions(TForm1& monitor, std::function<void(TFormOptions*)> historyAction);

} // namespace brennix
