/*
 * Reads the scheduler state of this process's threads from /proc and polls until the others sleep.
 * The answer is a snapshot taken thread by thread.
 */
#include "tests/support/ThreadStates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <unistd.h>

namespace korvel::test {

pid_t currentThreadID() { return ::gettid(); }

bool isAsleep(pid_t thread)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    // A thread that has ended has no file and counts as not asleep, so the waiting loop lists the
    // tasks again.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "id (name) state …": the name may hold spaces and parentheses. Waking and running
    // threads both read as "R".
    const QByteArray line = stat.readAll();
    // In "12 (a b) S 1" the last parenthesis is at 7, so the state is read at 9.
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.size() > end + 2 && line.at(end + 2) != 'R';
}

bool otherThreadsAsleep()
{
    const pid_t self = currentThreadID();
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const pid_t thread = pid_t(task.toInt());
        if (thread != self && !isAsleep(thread))
            return false;
    }
    return true;
}

bool awaitOtherThreadsAsleep(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!otherThreadsAsleep()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

} // namespace korvel::test
