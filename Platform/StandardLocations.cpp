#include "Platform/StandardLocations.h"

#include "Core/KorvelError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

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

QString applicationSupportPath() { return dataHomeDirectory() + QStringLiteral("/Korvel"); }

QString applicationSupportDirectory()
{
    const QString path = applicationSupportPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw KorvelError(QCoreApplication::translate("StandardLocations",
                                                      "Couldn't create Korvel's data folder."));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno; // before building the message, which may change errno
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("StandardLocations", "Couldn't create Korvel's data folder."),
            systemErrorDescription(error)));
    }
    return path;
}

QString configDirectory() { return configHomeDirectory() + QStringLiteral("/korvel"); }

QString userDefaultsFilePath() { return configDirectory() + QStringLiteral("/defaults.json"); }

} // namespace korvel
