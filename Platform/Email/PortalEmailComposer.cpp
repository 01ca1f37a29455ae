/*
 * Starts the portal call without waiting and learns its outcome in a callback from the event loop,
 * so compose has returned before an error reply leads to the mailto link. A session bus that is
 * not connected is noticed at once and takes that link directly.
 */
#include "Platform/Email/PortalEmailComposer.h"

#include "Core/Log.h"
#include "Platform/LinkOpener/LinkOpener.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace korvel {

namespace {

KORVEL_DEFINE_LOG(lcEmail, "Email")

void openMailto(LinkOpener& links, const EmailDraft& draft)
{
    if (!links.open(mailtoLink(draft), LinkOrigin::korvel))
        qCWarning(lcEmail) << "No mail program took the message";
}

} // namespace

PortalEmailComposer::PortalEmailComposer(LinkOpener& links) : m_links(links) {}

void PortalEmailComposer::compose(const EmailDraft& draft)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openMailto(m_links, draft);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Email"), QStringLiteral("ComposeEmail"));
    const QVariantMap options{{QStringLiteral("subject"), draft.subject}, {QStringLiteral("body"), draft.body}};
    // The empty first argument is the parent window, so the portal gets none to place its dialog
    // over.
    call << QString() << options;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The callback captures the opener and a copy of the draft, not this composer, which may be
    // gone when the reply arrives; the opener must still exist.
    LinkOpener* links = &m_links;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [links, draft](QDBusPendingCallWatcher* done) {
                         const QDBusPendingReply<QDBusObjectPath> reply(*done);
                         if (reply.isError()) {
                             qCInfo(lcEmail) << "The mail portal did not answer:" << reply.error().message();
                             openMailto(*links, draft);
                         }
                         // The watcher has no parent, and it is still emitting here, so its
                         // deletion waits for the event loop.
                         done->deleteLater();
                     });
}

} // namespace korvel
