/*
 * Keeps launch at login as a single desktop entry file and holds no copy of its state. Registering
 * writes the file and unregistering deletes it. The status is worked out from the file on each
 * call: parse the group, look at the two off switches, then compare the Exec program with this
 * executable. An edit made by another program therefore shows at the next status read.
 */
#include "Shared/LoginItem/AutostartLoginItem.h"

#include "Platform/ApplicationIdentity.h"
#include "Platform/LinkOpener/LinkOpener.h"
#include "Platform/StandardLocations.h"

#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Core/RegularFile.h"
#include "Shared/LoginItem/DesktopEntryExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <map>
#include <optional>

namespace korvel {

namespace {

// The keys of the [Desktop Entry] group; nullopt when the file has no such group.
std::optional<std::map<QString, QString>> desktopEntryKeys(const QByteArray& contents)
{
    // Stays empty until the group header is seen, so a group without keys gives an empty map
    // rather than nullopt.
    std::optional<std::map<QString, QString>> keys;
    bool inEntry = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other header ends the group; a second [Desktop Entry] header goes on filling the
            // same map.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            if (inEntry && !keys)
                keys.emplace();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Above 0 drops lines without '=' (-1) and with an empty key (0). The first '=' splits, so
        // "Exec=a=b" gives the value "a=b". For a repeated key emplace keeps the first value.
        if (inEntry && equals > 0)
            keys->emplace(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

bool sameFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // Resolves symbolic links. The result is empty for a missing file, and without the check below
    // two missing files would count as the same one.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

// With an empty path the application object must already exist, because Qt finds the running
// program through it.
AutostartLoginItem::AutostartLoginItem(QString executablePath, LinkOpener* links)
    : m_executablePath(executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executablePath)),
      m_links(links)
{
}

QString AutostartLoginItem::autostartDirectory()
{
    return configHomeDirectory() + QStringLiteral("/autostart");
}

QString AutostartLoginItem::entryPath() const
{
    return autostartDirectory() + u'/' + QString::fromLatin1(kDesktopID) + QStringLiteral(".desktop");
}

LoginItemService::Status AutostartLoginItem::status() const
{
    if (!QFileInfo::exists(entryPath()))
        return Status::notRegistered;
    // Read at start on the main thread: a FIFO in the entry's place is refused, not waited on.
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(entryPath(), reason);
    if (!bytes)
        return Status::notFound;
    const auto keys = desktopEntryKeys(*bytes);
    if (!keys)
        return Status::notFound;
    // A missing key reads as an empty string: a missing switch leaves the entry on, and a missing
    // Exec ends in notFound.
    const auto value = [&](const char* key) {
        const auto it = keys->find(QString::fromLatin1(key));
        return it == keys->end() ? QString() : it->second;
    };
    if (value("Hidden") == QStringLiteral("true") || value("X-GNOME-Autostart-enabled") == QStringLiteral("false"))
        return Status::notRegistered;
    // Only the program is compared, so an entry that runs this executable with extra arguments
    // still counts as enabled.
    const auto program = programOfExecValue(value("Exec"));
    return program && sameFile(*program, m_executablePath) ? Status::enabled : Status::notFound;
}

void AutostartLoginItem::registerItem()
{
    // The single arg() call does not scan the inserted text again, so percent signs in the path
    // stay as execValueForProgram() wrote them.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Korvel\n"
                                         "Icon=app.korvel.Korvel\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execValueForProgram(m_executablePath));
    writeFileAtomically(entryPath(), entry.toUtf8());
}

void AutostartLoginItem::unregisterItem()
{
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("AutostartLoginItem", "Couldn't remove Korvel from the login items.",
                                        "Error when switching off launch at login"),
            file.errorString()));
}

void AutostartLoginItem::openSettings()
{
    // The folder may not exist before the first registration, and the file manager needs something
    // to open.
    QDir().mkpath(autostartDirectory());
    if (m_links)
        m_links->open(QUrl::fromLocalFile(autostartDirectory()), LinkOrigin::localFile);
}

} // namespace korvel
