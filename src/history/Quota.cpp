/*
 * Works out how much of a data limit is used in the current billing period, words it for the tray
 * tip and announces thresholds as they are reached. ReadQuotaStatus is the common entry: it
 * fetches the quota and the period's day rows, and both the tip functions and CheckQuota build on
 * its result. What was already announced is the union of the store's record and the caller's
 * AnnouncedThresholds, which must therefore be the same object from check to check.
 */
#include "history/Quota.h"

#include "platform/DesktopNotifier.h"
#include "traffic/FormatBytes.h"

#include <array>

namespace brennix::history {

std::uint64_t CountedBytes(ByteCounts bytes, QuotaDirection direction) {
    switch (direction) {
    case QuotaDirection::Down:
        return bytes.down;
    case QuotaDirection::Up:
        return bytes.up;
    case QuotaDirection::Total:
        break;
    }
    return bytes.down + bytes.up;
}

QuotaStatus ComputeQuotaStatus(const QuotaSetting& quota, const std::vector<DayRow>& periodDays,
                               LocalDate today) {
    QuotaStatus status;
    status.period = BillingPeriodContaining(today, quota.periodStartDay);
    status.used = CountedBytes(SumDays(periodDays, status.period), quota.direction);
    status.limit = quota.limitBytes;
    status.daysLeft = DaysLeft(today, status.period);
    return status;
}

std::optional<QuotaStatus> ReadQuotaStatus(IHistorySource& source, const std::string& adapterKey,
                                           LocalDate today) {
    const std::optional<QuotaSetting> quota = source.Quota(adapterKey);
    // A limit of 0 counts as no quota, so callers get no status, no tip line and no announcement.
    if (!quota || quota->limitBytes == 0) {
        return std::nullopt;
    }
    // The period is needed here to ask the source for its days only; ComputeQuotaStatus derives
    // the same one again from the same day and start day.
    const DayRange period = BillingPeriodContaining(today, quota->periodStartDay);
    return ComputeQuotaStatus(*quota, source.Days(adapterKey, period.first, period.last), today);
}

namespace {

struct Threshold {
    unsigned bit;
    std::uint64_t percent;
};

// Kept in ascending order: CheckQuota takes the last match as the highest.
constexpr std::array<Threshold, 3> kThresholds = {{
    {kThreshold80, 80},
    {kThreshold90, 90},
    {kThreshold100, 100},
}};

// percent % of limit, rounded up, without overflow for any limit.
std::uint64_t PercentOf(std::uint64_t limit, std::uint64_t percent) {
    // Hundreds and remainder are multiplied apart, so the product stays within 64 bits. Rounding
    // up keeps a threshold from being reached early: 90 % of 105 is 90 + (450 + 99) / 100 = 95, so
    // 94 bytes are not enough.
    return limit / 100 * percent + (limit % 100 * percent + 99) / 100;
}

std::string DaysLeftText(int days) {
    return std::to_string(days) + (days == 1 ? " day left" : " days left");
}

const std::string kSeparator = " \u00B7 ";

} // namespace

unsigned ThresholdsReached(std::uint64_t used, std::uint64_t limit) {
    unsigned reached = 0;
    if (limit == 0) {
        return reached;
    }
    // The bits add up: 95 used of 100 sets those for 80 and 90, and anything from the limit on
    // sets all three.
    for (const Threshold& t : kThresholds) {
        if (used >= PercentOf(limit, t.percent)) {
            reached |= t.bit;
        }
    }
    return reached;
}

std::string QuotaText(const QuotaStatus& status, std::string_view decimalPoint) {
    const auto bytes = [decimalPoint](std::uint64_t count) {
        return FormatBytes(static_cast<double>(count), decimalPoint);
    };
    std::string text = bytes(status.used) + " / " + bytes(status.limit);
    if (status.used > status.limit) {
        text += kSeparator + bytes(status.used - status.limit) + " over the limit";
    } else if (status.used == status.limit) {
        text += kSeparator + "limit reached";
    }
    text += kSeparator + DaysLeftText(status.daysLeft);
    // Both conditions guard the arithmetic below: the unsigned subtraction must not wrap, and the
    // days must not be 0. Today counts as a day, so 10 GB left over 4 days gives 2.5 GB a day.
    if (status.used < status.limit && status.daysLeft > 0) {
        const std::uint64_t perDay =
            (status.limit - status.used) / static_cast<std::uint64_t>(status.daysLeft);
        text += kSeparator + "\u2248 " + bytes(perDay) + "/day";
    }
    return text;
}

std::string QuotaTipLine(IHistorySource& source, const std::string& adapterKey, LocalDate today) {
    const std::optional<QuotaStatus> status = ReadQuotaStatus(source, adapterKey, today);
    return status ? QuotaText(*status, DisplayDecimalPoint()) : std::string();
}

std::string QuotaTipLines(IHistorySource& source, LocalDate today) {
    std::string lines;
    for (const AdapterInfo& adapter : source.Adapters()) {
        const std::string line = QuotaTipLine(source, adapter.key, today);
        // An empty line means the adapter has no quota.
        if (line.empty()) {
            continue;
        }
        // The break goes before each later line, so the text never ends in one.
        if (!lines.empty()) {
            lines += '\n';
        }
        lines += (adapter.name.empty() ? adapter.key : adapter.name) + ": " + line;
    }
    return lines;
}

namespace {

// Falls back to the key when the adapter is not listed or has no name, so a message always says
// which one it means.
std::string AdapterName(IHistorySource& source, const std::string& adapterKey) {
    for (const AdapterInfo& adapter : source.Adapters()) {
        if (adapter.key == adapterKey && !adapter.name.empty()) {
            return adapter.name;
        }
    }
    return adapterKey;
}

} // namespace

unsigned CheckQuota(IHistorySource& source, IDesktopNotifier& notifier,
                    const std::string& adapterKey, LocalDate today,
                    AnnouncedThresholds& announced) {
    const std::optional<QuotaStatus> status = ReadQuotaStatus(source, adapterKey, today);
    if (!status) {
        return 0;
    }
    const unsigned reached = ThresholdsReached(status->used, status->limit);
    // A reference into the map, created as 0 at the first look. The period's start is part of the
    // key, so a new period begins with nothing announced in this run.
    unsigned& thisRun = announced.thresholds[{adapterKey, status->period.first}];
    const unsigned fired = source.FiredThresholds(adapterKey, status->period.first) | thisRun;
    // With 80 already fired and 95 % used, only the bit for 90 is left.
    const unsigned fresh = reached & ~fired;
    if (fresh == 0) {
        return 0;
    }
    // Set before the store is asked, so a failed write still keeps this run from announcing the
    // same thresholds again.
    thisRun = fired | reached;
    // The whole set, so the store may either add these bits or replace its record.
    if (!source.MarkFired(adapterKey, status->period.first, fired | reached)) {
        ++announced.unrecorded;
    }

    // A jump from 70 % to past the limit leaves three fresh bits; the loop ends on 100, and one
    // message covers them all.
    std::uint64_t highest = 0;
    for (const Threshold& t : kThresholds) {
        if ((fresh & t.bit) != 0) {
            highest = t.percent;
        }
    }
    const std::string name = AdapterName(source, adapterKey);
    const std::string summary =
        highest >= 100 ? "Data limit reached on " + name
                       : std::to_string(highest) + " % of the data limit used on " + name;
    notifier.Notify(summary, QuotaText(*status, DisplayDecimalPoint()));
    return fresh;
}

void CheckQuotas(IHistorySource& source, IDesktopNotifier& notifier, LocalDate today,
                 AnnouncedThresholds& announced) {
    for (const AdapterInfo& adapter : source.Adapters()) {
        CheckQuota(source, notifier, adapter.key, today, announced);
    }
}

} // namespace brennix::history
