#pragma once
// RunningApplications read from /proc (executables, parents, a sandbox's .flatpak-info)
// and from the desktop entries in the XDG data folders.

#include "Platform/RunningApplications.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace korvel {

class ProcRunningApplications final : public RunningApplications {
public:
    // `procRoot` is the process file system; `applicationFolders` the folders searched for
    // desktop entries, earlier ones first ($XDG_DATA_HOME and $XDG_DATA_DIRS when empty).
    explicit ProcRunningApplications(QString procRoot = QStringLiteral("/proc"), QStringList applicationFolders = {});

    std::optional<RunningApplication> application(std::int32_t pid) override;
    std::int32_t responsibleProcess(std::int32_t pid) override;
    QString sandboxAppId(std::int32_t pid) override;

    // The folders of desktop entries this desktop uses, earlier ones first.
    static QStringList standardApplicationFolders();

private:
    struct Sandbox {
        QString appId;
        QString instance;
    };
    QString processPath(std::int32_t pid, const char* entry) const;
    QString executable(std::int32_t pid) const;
    std::int32_t parent(std::int32_t pid) const;
    Sandbox sandbox(std::int32_t pid) const;
    // The localised name of the desktop entry named `id` or launching the executable `binary`.
    QString desktopName(const QString& id, const QString& binary);

    QString m_procRoot;
    QStringList m_applicationFolders;
    std::mutex m_mutex;
    bool m_entriesRead = false;                 // guarded by m_mutex
    QHash<QString, QString> m_namesById;       // guarded by m_mutex
    QHash<QString, QString> m_namesByBinary;   // guarded by m_mutex
};

} // namespace korvel
