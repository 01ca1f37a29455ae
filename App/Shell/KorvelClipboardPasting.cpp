/*
 * Runs a paste in two stages, the copy to the clipboard and then the paste into the last external
 * window. m_cancellation marks a stage under way, which is how a second request is dropped and how
 * cancel() reaches the callbacks. Results of the second stage go through one handler that frees
 * the slot and then reports.
 */
#include "App/Shell/KorvelClipboardPasting.h"

#include <QPointer>

namespace korvel {

KorvelClipboardPasting::KorvelClipboardPasting(ClipboardPasteController& controller, Parts parts, QObject* parent)
    : QObject(parent), m_controller(controller), m_parts(std::move(parts))
{
}

void KorvelClipboardPasting::paste(const ClipboardEntry& entry, const QString& railID)
{
    if (m_cancellation)
        return;
    // The paste is under way from the copy on: a second one is dropped, and a cancel while the
    // content is read ends it once the copy is done.
    m_cancellation.emplace();
    const QPointer<KorvelClipboardPasting> self(this);
    // The token is held by the callback, so a cancel during the copy is seen when the copy reports
    // back.
    m_parts.copy(entry, [self, railID, token = m_cancellation->token()](bool copied) {
        if (!self)
            return;
        if (!copied || token.isCancelled()) {
            self->m_cancellation.reset();
            return;
        }
        self->pasteCopied(railID);
    });
}

void KorvelClipboardPasting::pasteCopied(const QString& railID)
{
    // The copy stage is over; clearing here leaves the object idle if the rail is gone.
    m_cancellation.reset();
    const std::optional<Rail> rail = m_parts.rail(railID);
    if (!rail)
        return;
    // Read after the copy, so the count covers the entry just written.
    const qint64 changeCount = m_parts.changeCount();
    m_controller.rememberActiveWindow();
    const auto fail = [this, rail](ClipboardPasteOutcome outcome) {
        // Freed before the signals below, so a slot may start a new paste.
        m_cancellation.reset();
        if (outcome.pasted() || outcome.cancelled)
            return;
        if (*outcome.error == ClipboardPasteError::accessibilityRequired) {
            rail->finishClipboardInteraction();
            emit accessibilityRequired();
            return;
        }
        emit failed(clipboardPasteErrorDescription(*outcome.error, m_parts.permissionListName()));
        if (rail->isCurrent())
            rail->showClipboard();
    };
    const auto& destination = m_controller.lastExternalApplication();
    if (!destination || !m_controller.windowExists(destination->id))
        return fail(ClipboardPasteOutcome::failure(ClipboardPasteError::noDestination));
    // A fresh source for the second stage, made only once a destination window is known to exist.
    m_cancellation.emplace();
    const QPointer<KorvelClipboardPasting> self(this);
    m_controller.paste(*destination, changeCount, rail->finishClipboardInteraction, m_cancellation->token(),
                       [self, fail](ClipboardPasteOutcome outcome) {
                           // The handler uses this object directly, so it may run only while the
                           // object lives.
                           if (self)
                               fail(outcome);
                       });
}

void KorvelClipboardPasting::cancel()
{
    // Only requests the stop: isPasting() stays true until the running stage calls back.
    if (m_cancellation)
        m_cancellation->cancel();
}

} // namespace korvel

#include "moc_KorvelClipboardPasting.cpp"
