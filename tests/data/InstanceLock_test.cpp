/*
 * Tests the lock that keeps a second copy of the program off a database file, using real files in
 * a temporary folder. Competing holders are either another InstanceLock in the same process or a
 * forked LockingChild that takes a flock. Together they cover the three results of acquire (Held,
 * Busy and Denied), the creation callback, and a lock extended to a file about to be renamed into
 * place.
 */
#include "data/InstanceLock.h"

#include "support/Faults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sorteval;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("DALMOR.MDB")); }
    // One byte is written because acquire treats an empty file like a missing one when it has a
    // creation callback. A failed ASSERT here leaves only this method, not the calling test.
    void makeFile() const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
};

// Another process locks the file the way a running copy does, and keeps it until told to go.
class LockingChild {
public:
    explicit LockingChild(const QString& path) {
        // Encoded before the fork, so the child has only system calls left to make.
        const QByteArray name = QFile::encodeName(path);
        if (::pipe(m_ready) != 0 || ::pipe(m_go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(name.constData(), O_RDWR);
            // LOCK_NB makes a lock held elsewhere come back at once as 'n' instead of leaving both
            // processes waiting.
            const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
            (void)!::write(m_ready[1], &ok, 1);
            char any;
            (void)!::read(m_go[0], &any, 1);
            ::_exit(0);
        }
        // Blocks until the child has tried the lock, so locked() is settled when the constructor
        // returns.
        char ok = 'n';
        (void)!::read(m_ready[0], &ok, 1);
        m_locked = ok == 'y';
    }
    ~LockingChild() { stop(); }
    bool locked() const { return m_locked; }
    // Returns once the child has ended, and its lock ends with it. Resetting m_pid makes a second
    // call do nothing, as when the destructor follows an explicit stop.
    void stop() {
        if (m_pid <= 0)
            return;
        const char go = 'g';
        (void)!::write(m_go[1], &go, 1);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        for (int fd : {m_ready[0], m_ready[1], m_go[0], m_go[1]})
            ::close(fd);
    }

private:
    int m_ready[2] = {-1, -1};
    int m_go[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_locked = false;
};

} // namespace

TEST_F(InstanceLockTest, AnotherProcessHoldingTheFileKeepsItBusyUntilItEnds) {
    makeFile();
    LockingChild other(path());
    ASSERT_TRUE(other.locked());
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(path()), InstanceLock::Result::Busy);
    EXPECT_FALSE(lock.isHeld());
    other.stop();
    EXPECT_EQ(lock.acquire(path()), InstanceLock::Result::Held);
    EXPECT_TRUE(lock.isHeld());
}

TEST_F(InstanceLockTest, HeldLockRefusesEveryLaterCopyUntilReleased) {
    makeFile();
    InstanceLock first;
    ASSERT_EQ(first.acquire(path()), InstanceLock::Result::Held);
    InstanceLock second;
    EXPECT_EQ(second.acquire(path()), InstanceLock::Result::Busy);
    LockingChild child(path());
    EXPECT_FALSE(child.locked());
    // A forked child inherits the open descriptors, and a flock not explicitly unlocked lasts
    // while any copy of its descriptor is open, so the child must be gone before the release is
    // tested.
    child.stop();
    first.release();
    EXPECT_EQ(second.acquire(path()), InstanceLock::Result::Held);
}

TEST_F(InstanceLockTest, CreatesAMissingOrEmptyFileOnlyThenAndLocksIt) {
    int created = 0;
    const auto create = [&] {
        ++created;
        // Removing first puts a new file under the name instead of refilling the empty one.
        QFile::remove(path());
        makeFile();
    };
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(path(), create), InstanceLock::Result::Held);
    lock.release();
    EXPECT_EQ(lock.acquire(path(), create), InstanceLock::Result::Held);
    EXPECT_EQ(created, 1);
    lock.release();
    QFile(path()).resize(0);
    EXPECT_EQ(lock.acquire(path(), create), InstanceLock::Result::Held);
    EXPECT_EQ(created, 2);
}

TEST_F(InstanceLockTest, FileThatCannotBeWrittenIsDeniedWithItsReason) {
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(path()), InstanceLock::Result::Denied);
    EXPECT_EQ(lock.deniedError(), ENOENT);
    makeFile();
    // Root writes through permission bits: for it only a read-only mount refuses the file.
    std::optional<test::ScopedMount> mount;
    int reason = EACCES;
    if (::geteuid() == 0) {
        mount.emplace(test::ScopedMount::Kind::ReadOnly, dir.path());
        if (!mount->mounted())
            GTEST_SKIP() << mount->reason().toStdString();
        reason = EROFS;
    } else {
        QFile::setPermissions(path(), QFile::ReadOwner);
        if (::access(QFile::encodeName(path()).constData(), W_OK) == 0)
            GTEST_SKIP() << "running as a user who may write any file";
    }
    EXPECT_EQ(lock.acquire(path()), InstanceLock::Result::Denied);
    EXPECT_EQ(lock.deniedError(), reason);
    EXPECT_FALSE(lock.isHeld());
}

// A compaction renames its copy over the locked file: the lock stays on the file that lost the
// name, so only a lock on the copy keeps a later copy of the program off the new file.
TEST_F(InstanceLockTest, LockExtendedToAReplacementStillCoversTheNameAfterTheRename) {
    const QString replacement = dir.filePath(QStringLiteral("pp.cmp"));
    const std::pair<bool, InstanceLock::Result> cases[] = {
        {false, InstanceLock::Result::Held},
        {true, InstanceLock::Result::Busy},
    };
    for (const auto& [extended, later] : cases) {
        makeFile();
        // This file stays empty; with no creation callback, both extendTo and acquire must take it
        // as it is.
        ASSERT_TRUE(QFile(replacement).open(QIODevice::WriteOnly));
        InstanceLock running;
        ASSERT_EQ(running.acquire(path()), InstanceLock::Result::Held);
        if (extended) {
            ASSERT_EQ(running.extendTo(replacement), InstanceLock::Result::Held);
        }
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(),
                           QFile::encodeName(path()).constData()),
                  0);
        InstanceLock next;
        EXPECT_EQ(next.acquire(path()), later) << "extended " << extended;
        // If next got the lock it must give it up here, so that the last acquire starts from a
        // free file in both cases.
        next.release();
        running.release();
        EXPECT_EQ(next.acquire(path()), InstanceLock::Result::Held);
    }
}
