#include "app/SystemDecimalPoint.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace brennix {

std::string SystemDecimalPoint() {
    // A locale of its own: the process's stays "C", which the settings file is written in.
    locale_t numbers = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numbers == static_cast<locale_t>(nullptr)) {
        return ".";
    }
    const char* point = nl_langinfo_l(RADIXCHAR, numbers);
    std::string text = point != nullptr && *point != '\0' ? point : ".";
    freelocale(numbers);
    return text;
}

} // namespace brennix
