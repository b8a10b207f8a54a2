#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// The text shown for an interface: its name followed by the hardware model (or, without
// one, the kind of interface) in parentheses, e.g. "enp3s0 (Intel I211 Gigabit Network
// Connection)". Parentheses and control characters are dropped from the model, so that
// one description can only lie inside another when one name ends with the other and the
// models agree; `issued` holds every description handed out before, and such a clash is
// broken by numbering the model.
std::string UniqueDescription(std::string_view name, std::string_view model,
                              const std::vector<std::string>& issued);

// The model text from the contents of a udev database record (/run/udev/data/n<index>):
// the vendor's first word and the model from the hardware database, or empty.
std::string ModelFromUdevRecord(std::string_view record);

} // namespace brennix
