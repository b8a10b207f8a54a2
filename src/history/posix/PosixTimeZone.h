#pragma once

#include "history/TimeZone.h"

namespace brennix::history {

// The C library's local time zone: the TZ variable, else /etc/localtime. The rules are read
// when the object is made; ReloadRules reads them again (a changed TZ or zone file).
class PosixTimeZone final : public ITimeZone {
public:
    PosixTimeZone();
    LocalTime Local(std::int64_t utc) const override;
    static void ReloadRules();
};

} // namespace brennix::history
