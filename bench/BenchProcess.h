#pragma once
// Runs a helper program of a bench (flite, sox) to its end.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvel::bench {

// Whether `program` ran and exited normally with 0 within `timeoutMs`.
inline bool run(const QString& program, const QStringList& arguments, int timeoutMs = 600000)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace korvel::bench
