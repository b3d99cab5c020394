/*
 * Holds a flock on the root's lock file for the life of the object. The lock is shared from
 * construction, made exclusive by tryExclusive and shared again by releaseExclusive. lock polls a
 * non-blocking flock every 20 ms until the wait runs out.
 */
#include "root_lock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brix {

QString RootLock::lockFilePath(const QString& root) {
    return QDir(root).filePath(QStringLiteral("brix.lock"));
}

RootLock::RootLock(const QString& root, int waitMs) {
    fd_ = ::open(QFile::encodeName(lockFilePath(root)).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                 0666);
    if (fd_ < 0) return;
    if (lock(LOCK_SH, waitMs)) state_ = State::Shared;
}

RootLock::~RootLock() {
    if (fd_ >= 0) ::close(fd_); // closing the file lets its lock go
}

bool RootLock::lock(int operation, int waitMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        // A non-blocking call keeps the wait bounded. EINTR is retried the same way as a lock held
        // elsewhere.
        if (::flock(fd_, operation | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (t.elapsed() >= waitMs) return false;
        QThread::msleep(20);
    }
}

bool RootLock::tryExclusive() {
    if (fd_ < 0) return false;
    if (state_ == State::Exclusive) return true;
    if (lock(LOCK_EX, 0)) {
        state_ = State::Exclusive;
        return true;
    }
    // A refused change may have given the shared lock up: take it again.
    state_ = lock(LOCK_SH, 10000) ? State::Shared : State::None;
    return false;
}

void RootLock::releaseExclusive() {
    if (state_ != State::Exclusive) return;
    // Converts without waiting. If that fails the state becomes None, and held() reports false.
    state_ = lock(LOCK_SH, 0) ? State::Shared : State::None;
}

} // namespace brix
