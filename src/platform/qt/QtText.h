#pragma once

#include <QString>
#include <string_view>

namespace brennix {

// The core's texts are UTF-8.
inline QString QText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace brennix
