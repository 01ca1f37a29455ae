#include "tests/support/Fifo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace korvel::test {

void makeFifo(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << std::strerror(errno);
}

bool isFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

void replaceFifo(const QString& path, const QByteArray& contents)
{
    const QByteArray fifo = QFile::encodeName(path);
    // A reader and writer of its own lets every open of the FIFO return at once while it is held.
    const int held = ::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0) << std::strerror(errno);
    const QString replacement = path + QStringLiteral(".replacement");
    QFile file(replacement);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    file.close();
    const bool renamed = written && ::rename(QFile::encodeName(replacement).constData(), fifo.constData()) == 0;
    // Opens that found the FIFO before the rename reach it well within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(held);
    ASSERT_TRUE(renamed) << std::strerror(errno);
}

int awaitFifoReader(const QString& path)
{
    const QByteArray fifo = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A writer's open without waiting fails with ENXIO until a reader has the FIFO open.
    for (;;) {
        const int descriptor = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor >= 0)
            return descriptor;
        if (errno != ENXIO || std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int threadsInAnOpen(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    if (!QFileInfo(tasks).isDir())
        return -1;
    int count = 0;
    QDirIterator it(tasks, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile call(it.next() + QStringLiteral("/syscall"));
        if (!call.open(QIODevice::ReadOnly))
            continue; // the thread has ended
        const long number = call.readAll().split(' ').value(0).toLong();
        if (number == SYS_openat
#ifdef SYS_open
            || number == SYS_open
#endif
        )
            ++count;
    }
    return count;
}

bool readsWithoutWaiting(const QString& fifoPath, const std::function<void()>& read)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
            return;
        released = true;
        const QByteArray path = QFile::encodeName(fifoPath);
        // A writer that comes and goes lets a waiting open return and its read see the end.
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            const int descriptor = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0)
                ::close(descriptor);
        }
    });
    read();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return !released;
}

} // namespace korvel::test
