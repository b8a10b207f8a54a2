#pragma once

#include "history/LocalTime.h"
#include "history/ZoneRules.h"

#include <map>

namespace brennix::history {

// The zone Windows is set to, with the rules of each year as the system keeps them
// (GetTimeZoneInformationForYear), so past years follow the rules they had.
class WindowsTimeZone final : public ITimeZone {
public:
    LocalTime Local(std::int64_t utc) const override;
    // Forgets the rules read so far: the user may have chosen another zone.
    void Refresh() override { years_.clear(); }

private:
    const YearZoneRules& RulesOf(int year) const;
    mutable std::map<int, YearZoneRules> years_;
};

} // namespace brennix::history
