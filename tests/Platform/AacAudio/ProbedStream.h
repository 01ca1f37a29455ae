#pragma once
// What ffprobe reads of an audio file, for the AAC tests.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace korvel::test {

// The file's first stream as ffprobe describes it; empty when it finds none.
inline QJsonObject probeStream(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                            QStringLiteral("-of"), QStringLiteral("json"), path});
    probe.waitForFinished(20000);
    const auto streams = QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value("streams").toArray();
    return streams.isEmpty() ? QJsonObject{} : streams.first().toObject();
}

} // namespace korvel::test
