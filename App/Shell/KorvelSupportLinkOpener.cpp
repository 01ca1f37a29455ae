/*
 * Sends both links through open(), which picks the URL and gives the link opener a callback for
 * failure. That callback puts up a message box from which the address can be copied. At most one
 * box exists at a time, because a new failure deletes the previous one first.
 */
#include "App/Shell/KorvelSupportLinkOpener.h"

#include "Onboarding/KorvelSupportLinks.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <QMessageBox>
#include <QPushButton>

namespace korvel {

KorvelSupportLinkOpener::KorvelSupportLinkOpener(LinkOpener& links, ClipboardWriter& clipboard, QObject* parent)
    : QObject(parent), m_links(links), m_clipboard(clipboard)
{
}

KorvelSupportLinkOpener::~KorvelSupportLinkOpener()
{
    // The box has no parent, so an open one must be deleted here. After the user closes it the
    // guarded pointer is null, and deleting null does nothing.
    delete m_notice;
}

void KorvelSupportLinkOpener::openGuides() { open(Link::guides); }

void KorvelSupportLinkOpener::sendFeedback() { open(Link::feedback); }

void KorvelSupportLinkOpener::open(Link link)
{
    const QUrl url = link == Link::guides ? KorvelSupportLinks::guides() : KorvelSupportLinks::feedbackMail();
    // A guarded pointer lets a callback that arrives after this object is gone do nothing.
    const QPointer<KorvelSupportLinkOpener> self(this);
    m_links.open(url, LinkOrigin::korvel, [self, link](LinkFailure) {
        if (self)
            self->showNotice(link);
    });
}

void KorvelSupportLinkOpener::showNotice(Link link)
{
    delete m_notice;
    const bool guides = link == Link::guides;
    const QString address = guides ? KorvelSupportLinks::guides().toString() : KorvelSupportLinks::supportAddress();
    auto* box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(QStringLiteral("Korvel"));
    const QString title = guides ? tr("The guides couldn’t be opened.") : tr("The feedback mail couldn’t be started.");
    const QString reason = guides ? tr("No app on this computer opens web pages. The guides are at this address:")
                                  : tr("No mail app is set up on this computer. Write to this address instead:");
    // Rich text gives the bold title, so each inserted string is escaped to show "&" or "<" as
    // written.
    box->setTextFormat(Qt::RichText);
    // The three-argument arg() fills the places in one pass, so a "%20" inside the address is not
    // taken for a place marker.
    box->setText(QStringLiteral("<p><b>%1</b></p><p>%2</p><p>%3</p>")
                     .arg(title.toHtmlEscaped(), reason.toHtmlEscaped(), address.toHtmlEscaped()));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* copy = box->addButton(tr("Copy Address"), QMessageBox::ActionRole);
    box->addButton(QMessageBox::Close);
    box->setDefaultButton(copy);
    connect(copy, &QPushButton::clicked, this, [this, address] {
        m_clipboard.write({{kPlainTextMimeType, address.toUtf8()}});
    });
    m_notice = box;
    // show() returns at once, so the box does not block the caller as exec() would.
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace korvel

#include "moc_KorvelSupportLinkOpener.cpp"
