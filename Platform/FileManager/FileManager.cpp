/*
 * Asks the file manager over D-Bus to select an item, and opens the parent folder instead when
 * there is no session bus or the call ends in an error. The call is asynchronous, so that fallback
 * can run after showInFileManager has returned.
 */
#include "Platform/FileManager/FileManager.h"

#include "Platform/LinkOpener/LinkOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

namespace korvel {

namespace {
void openParentFolder(const QString& path, LinkOpener& links)
{
    links.open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), LinkOrigin::localFile);
}
} // namespace

void showInFileManager(const QString& path, LinkOpener& links)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolder(path, links);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes URIs, not paths: a space in the path goes out as "%20".
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // No reply within five seconds counts as an error and so leads to the fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path, &links](QDBusPendingCallWatcher* done) {
        if (QDBusPendingReply<>(*done).isError())
            openParentFolder(path, links);
        // The watcher has no parent and is still delivering its own signal, hence deleteLater.
        done->deleteLater();
    });
}

} // namespace korvel
