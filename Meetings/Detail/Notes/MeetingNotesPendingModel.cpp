/*
 * Works out what stands in the tab while a meeting's notes are pending, and runs the one action
 * offered there. `content()` combines the record with the language model's state and server
 * address. The action's name, title, enabling and effect all start from that result, so they agree
 * with each other. The state and address kept by `refresh()` let it tell whether anything has
 * changed since the last look.
 */
#include "Meetings/Detail/Notes/MeetingNotesPendingModel.h"

#include <QCoreApplication>

namespace korvel {

void MeetingNotesPendingModel::setAvailability(MeetingNotesAvailability* availability)
{
    if (availability == m_availability)
        return;
    m_availability = availability;
    // Without an availability object the language model counts as unavailable, here and in the
    // other methods.
    m_state = availability ? availability->state() : MeetingIntelligence::unavailable;
    emit changed();
}

void MeetingNotesPendingModel::refresh()
{
    const MeetingIntelligence state = m_availability ? m_availability->state() : MeetingIntelligence::unavailable;
    const QString address = m_availability ? m_availability->serverAddress() : QString();
    // Signals only a real difference, so calling this often does not make the views read
    // everything again. The address is compared as well because the content depends on it even
    // when the state stays the same.
    if (state == m_state && address == m_address)
        return;
    m_state = state;
    m_address = address;
    emit changed();
}

MeetingNotesPendingContent MeetingNotesPendingModel::content() const
{
    const MeetingRecord* shown = meeting();
    if (!shown)
        return {};
    // A store change re-reads the model's state too.
    const MeetingIntelligence state = m_availability ? m_availability->state() : MeetingIntelligence::unavailable;
    return meetingNotesPending(*shown, state, m_availability ? m_availability->serverAddress() : QString());
}

// Gives a fixed, untranslated name for the action, whereas actionTitle() gives the translated text
// for the user. Both are empty when there is nothing to do.
QString MeetingNotesPendingModel::action() const
{
    switch (content().action) {
    case MeetingNotesPendingAction::openSettings:
        return QStringLiteral("openSettings");
    case MeetingNotesPendingAction::writeNotes:
        return QStringLiteral("writeNotes");
    case MeetingNotesPendingAction::tryAgain:
        return QStringLiteral("tryAgain");
    case MeetingNotesPendingAction::none:
        break;
    }
    return {};
}

QString MeetingNotesPendingModel::actionTitle() const
{
    switch (content().action) {
    case MeetingNotesPendingAction::openSettings:
        return QCoreApplication::translate("MeetingNotesPending", "Open Settings",
                                           "Opens the language model settings of Korvel");
    case MeetingNotesPendingAction::writeNotes:
        return QCoreApplication::translate("MeetingNotesPending", "Write notes");
    case MeetingNotesPendingAction::tryAgain:
        return QCoreApplication::translate("MeetingNotesPending", "Try again");
    case MeetingNotesPendingAction::none:
        break;
    }
    return {};
}

bool MeetingNotesPendingModel::canAct() const
{
    switch (content().action) {
    case MeetingNotesPendingAction::openSettings:
        // Opening the settings touches no meeting, so it stays possible during a recording or a
        // deletion.
        return m_availability != nullptr;
    case MeetingNotesPendingAction::writeNotes:
    case MeetingNotesPendingAction::tryAgain:
        // Both show only for a ready meeting; the queue turns away a run it cannot take.
        return store() && !store()->recording().isRecording() && !store()->list().deletingIDs().contains(id());
    case MeetingNotesPendingAction::none:
        break;
    }
    return false;
}

void MeetingNotesPendingModel::act()
{
    // Checked again at the click, as a recording or a deletion may have begun since the button was
    // drawn. It also ensures that the object used by the chosen case below exists: m_availability
    // for the settings, the store for the other two.
    if (!canAct())
        return;
    switch (content().action) {
    case MeetingNotesPendingAction::openSettings:
        m_availability->openSettings();
        break;
    case MeetingNotesPendingAction::writeNotes:
        store()->processing().process(id());
        break;
    case MeetingNotesPendingAction::tryAgain:
        // Clears the stored reason as it queues the run.
        store()->processing().regenerateNotes(id(), std::nullopt);
        break;
    case MeetingNotesPendingAction::none:
        break;
    }
}

} // namespace korvel

#include "moc_MeetingNotesPendingModel.cpp"
