/*
 * Works out the texts of a recording choice from three inputs: the shared preferences, the event
 * and its default eligibility. Each setter ignores an equal value and otherwise emits changed,
 * after which the getters compute the texts again. An override is written to the preferences
 * alone, and the new texts follow when their overridesChanged signal comes back as changed.
 */
#include "Meetings/Views/MeetingRecordingChoiceModel.h"

namespace korvel {

void MeetingRecordingChoiceModel::setPreferences(MeetingRecordingPreferences* preferences)
{
    if (preferences == m_preferences)
        return;
    // Without this, the previous preferences object would go on emitting changed through this
    // model after being replaced.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_preferences = preferences;
    if (preferences) {
        // Changes made elsewhere (the settings page, another card) show at once.
        m_connections << connect(preferences, &MeetingRecordingPreferences::automaticallyRecordMeetingsChanged, this,
                                 &MeetingRecordingChoiceModel::changed);
        m_connections << connect(preferences, &MeetingRecordingPreferences::overridesChanged, this,
                                 &MeetingRecordingChoiceModel::changed);
    }
    emit changed();
}

void MeetingRecordingChoiceModel::setEvent(const QVariant& event)
{
    // A variant that holds no convertible value gives a default-constructed context, so an
    // undefined QML value resets the event.
    const MeetingEventContext context = event.value<MeetingEventContext>();
    if (context == m_event)
        return;
    m_event = context;
    emit changed();
}

void MeetingRecordingChoiceModel::setDefaultEligible(bool eligible)
{
    if (eligible == m_isDefaultEligible)
        return;
    m_isDefaultEligible = eligible;
    emit changed();
}

MeetingRecordingChoiceTexts MeetingRecordingChoiceModel::texts() const
{
    // With no preferences the texts are those of an event without an override while automatic
    // recording is off.
    if (!m_preferences)
        return meetingRecordingChoice(std::nullopt, false, m_isDefaultEligible);
    return meetingRecordingChoice(m_preferences->override(m_event), m_preferences->automaticallyRecordMeetings(),
                                  m_isDefaultEligible);
}

void MeetingRecordingChoiceModel::setOverride(std::optional<bool> value)
{
    if (m_preferences)
        m_preferences->setOverride(value, m_event);
}

} // namespace korvel

#include "moc_MeetingRecordingChoiceModel.cpp"
