#include "Platform/StandardLocations.h"

#include "Core/KorvelError.h"
#include "Core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

QString xdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // Relative XDG paths are invalid and must be ignored.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackBelowHome);
}

} // namespace

QString dataHomeDirectory() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

QString configHomeDirectory() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

QString cacheHomeDirectory() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

QString applicationSupportPath() { return dataHomeDirectory() + QStringLiteral("/Korvel"); }

QString applicationSupportDirectory()
{
    const QString path = applicationSupportPath();
    const QString failure =
        QCoreApplication::translate("StandardLocations", "Couldn't create Korvel's data folder.");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw KorvelError(failure);
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno; // before building the message, which may change errno
        throw KorvelError(messageWithSystemError(failure, systemErrorDescription(error)));
    }
    // A folder made earlier, by Korvel or by hand, may be open to others: one that belongs
    // to this user is made private. The check runs on the open folder, not on its name.
    const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        const int error = errno;
        throw KorvelError(messageWithSystemError(failure, systemErrorDescription(error)));
    }
    struct stat info {};
    if (::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
        if (::fchmod(folder, info.st_mode & 07700) == 0) {
            qCInfo(lcStorage, "Made Korvel's data folder %s readable only by you.", qPrintable(path));
        } else {
            const int error = errno;
            qCWarning(lcStorage, "Couldn't make Korvel's data folder %s private: %s", qPrintable(path),
                      qPrintable(systemErrorDescription(error)));
        }
    }
    ::close(folder);
    return path;
}

QString configDirectory() { return configHomeDirectory() + QStringLiteral("/korvel"); }

QString userDefaultsFilePath() { return configDirectory() + QStringLiteral("/defaults.json"); }

} // namespace korvel
