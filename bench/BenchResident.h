#pragma once
// Resident memory of a running process, read from /proc.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace korvel::bench {

// Megabytes of the `field` ("VmRSS:", "VmHWM:") of the process's status; -1 when it cannot be read.
inline double statusMegabytes(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// Megabytes of the process's resident set; -1 when it cannot be read.
inline double residentMegabytes(qint64 pid) { return statusMegabytes(pid, "VmRSS:"); }

// Megabytes of the largest resident set the process has had; -1 when it cannot be read.
inline double peakResidentMegabytes(qint64 pid) { return statusMegabytes(pid, "VmHWM:"); }

} // namespace korvel::bench
