#pragma once

namespace brennix {

// Marks the one process that runs with a settings file. The system lets it go when the
// holder ends however it ends, so a lock left by a killed process is taken by the next one.
class IInstanceLock {
public:
    enum class Take {
        Taken,       // this process holds it
        Held,        // another process holds it
        Unavailable, // it cannot be made there (a read-only folder)
    };

    virtual ~IInstanceLock() = default;
    // Never waits; taking a lock already held by this process gives Taken.
    virtual Take TryTake() = 0;
    virtual void Release() = 0;
};

} // namespace brennix
