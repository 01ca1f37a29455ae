#include "Meetings/Detail/Common/MeetingNotesAvailability.h"

#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Platform/LinkOpener/LinkOpener.h"

namespace korvel {

LocalModelNotesAvailability::LocalModelNotesAvailability(LanguageModelClient& client, LinkOpener& links,
                                                         std::function<QString()> localeIdentifier, QObject* parent)
    : MeetingNotesAvailability(parent), m_client(client), m_links(links), m_localeIdentifier(std::move(localeIdentifier))
{
}

MeetingIntelligence LocalModelNotesAvailability::state() const
{
    return meetingIntelligenceState(m_client, m_localeIdentifier ? m_localeIdentifier() : QString());
}

QString LocalModelNotesAvailability::serverAddress() const { return m_client.probedEndpoint(); }

bool LocalModelNotesAvailability::openSettings()
{
    try {
        return m_links.open(meetingIntelligenceSettingsURL(), LinkOrigin::korvel);
    } catch (const KorvelError& error) {
        qCWarning(lcApp) << "The language model settings could not be opened:" << error.message();
        return false;
    }
}

} // namespace korvel

#include "moc_MeetingNotesAvailability.cpp"
