/*
 * Turns the installed desktop entry into something a card can show, in three steps that feed each
 * other: locate and parse the entry, draw its icon, save the image and answer its URL. Nothing
 * found, drawn or saved comes back as an empty result.
 */
#include "Permissions/KorvelDesktopEntry.h"

#include "Platform/ApplicationIdentity.h"
#include "Platform/KeyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

namespace korvel {

std::optional<KorvelDesktopEntry> findKorvelDesktopEntry()
{
    const QString entryPath = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                     QLatin1String(kDesktopID) + QLatin1String(".desktop"));
    if (entryPath.isEmpty())
        return std::nullopt;
    const QHash<QString, QString> entry = keyFileGroup(readKeyFile(entryPath), QStringLiteral("Desktop Entry"));
    return KorvelDesktopEntry{QUrl::fromLocalFile(QFileInfo(entryPath).absoluteFilePath()),
                              entry.value(QStringLiteral("Name")).trimmed(),
                              entry.value(QStringLiteral("Icon")).trimmed()};
}

QImage desktopEntryIcon(const QString& iconName, int pixels)
{
    if (iconName.isEmpty())
        return {};
    // An absolute path is loaded as a file; any other value is looked up as a name in the icon
    // theme.
    const QIcon icon = QFileInfo(iconName).isAbsolute() ? QIcon(iconName) : QIcon::fromTheme(iconName);
    return icon.isNull() ? QImage() : icon.pixmap(QSize(pixels, pixels)).toImage();
}

QUrl writeDesktopEntryIcon(const QImage& icon)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = cache + QStringLiteral("/accessibility-app-icon.png");
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(cache) || !icon.save(path, "PNG"))
        return {};
    return QUrl::fromLocalFile(path);
}

} // namespace korvel
