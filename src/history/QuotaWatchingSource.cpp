/*
 * Passes a limit to the wrapped source and runs the callback only once that source reports
 * success.
 */
#include "history/QuotaWatchingSource.h"

namespace brennix::history {

bool QuotaWatchingSource::SetQuota(const std::string& adapterKey,
                                   std::optional<QuotaSetting> quota) {
    if (!source_.SetQuota(adapterKey, quota)) {
        return false;
    }
    if (stored_) {
        stored_();
    }
    return true;
}

} // namespace brennix::history
