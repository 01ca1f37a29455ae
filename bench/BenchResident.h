#pragma once
// Resident memory of a running process, read from /proc.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace korvel::bench {

// Megabytes of the process's resident set; -1 when it cannot be read.
inline double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

} // namespace korvel::bench
