#pragma once
// The data root's lock file "brix.lock" beside its database: every running copy of the program
// and every run of brix-db on the root hold a shared lock on it for as long as they work there;
// the database check and the zeroing, which must have the root to themselves, take it
// exclusively without waiting and give it back afterwards. The lock is the file system's
// (flock): a copy that ends, however it ends, leaves no lock behind.

#include <QString>

namespace brix {

class RootLock {
public:
    // Takes the shared lock of the root's "brix.lock" (created when missing), waiting at most
    // `waitMs` while another copy holds it exclusively. Without it (the file cannot be made, the
    // wait ran out) held() is false and the copy works on unlocked.
    explicit RootLock(const QString& root, int waitMs = 10000);
    ~RootLock();
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;

    bool held() const { return fd_ >= 0 && state_ != State::None; }
    bool exclusive() const { return state_ == State::Exclusive; }

    // Turns the shared lock exclusive without waiting: false while another copy holds the root
    // (the shared lock is then held again).
    bool tryExclusive();
    // Back to the shared lock after the exclusive work.
    void releaseExclusive();

    static QString lockFilePath(const QString& root);

private:
    enum class State { None, Shared, Exclusive };
    bool lock(int operation, int waitMs);
    int fd_ = -1;
    State state_ = State::None;
};

// The exclusive use of a root for one piece of work; the shared lock is held again after it.
class ExclusiveRootUse {
public:
    explicit ExclusiveRootUse(RootLock& lock) : lock_(lock), ok_(lock.tryExclusive()) {}
    ~ExclusiveRootUse() {
        if (ok_) lock_.releaseExclusive();
    }
    ExclusiveRootUse(const ExclusiveRootUse&) = delete;
    ExclusiveRootUse& operator=(const ExclusiveRootUse&) = delete;
    bool ok() const { return ok_; }

private:
    RootLock& lock_;
    bool ok_;
};

} // namespace brix
