#pragma once
// Reports a change of the system time zone (/etc/localtime replaced, as timedatectl does).

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimeZone>

namespace korvel {

class SystemTimeZoneWatcher final : public QObject {
    Q_OBJECT
public:
    // `configFolder` holds "localtime" and "timezone"; tests point it elsewhere.
    explicit SystemTimeZoneWatcher(const QString& configFolder = QStringLiteral("/etc"), QObject* parent = nullptr);

signals:
    // The zone's identifier changed; `zone` is the new system zone.
    void changed(const QTimeZone& zone);

private:
    void check();

    QString m_configFolder;
    QByteArray m_zoneID;
    QFileSystemWatcher m_watcher;
};

} // namespace korvel
