/*
 * Reports what the language-model client already knows, and opens the model's settings in two
 * steps: a worker finds the file's URL, then the callback passes it to the link opener or logs the
 * error.
 */
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"

#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Platform/LinkOpener/LinkOpener.h"

namespace korvel {

// The client and the link opener are kept as references, so both must outlive this object.
LocalModelNotesAvailability::LocalModelNotesAvailability(LanguageModelClient& client, LinkOpener& links,
                                                         std::function<QString()> localeIdentifier,
                                                         QString configurationPath, QObject* parent)
    : MeetingNotesAvailability(parent),
      m_client(client),
      m_links(links),
      m_localeIdentifier(std::move(localeIdentifier)),
      m_configurationPath(std::move(configurationPath))
{
}

MeetingIntelligence LocalModelNotesAvailability::state() const
{
    // Calling an empty `std::function` throws, so without a locale source the identifier is an
    // empty string.
    return meetingIntelligenceState(m_client, m_localeIdentifier ? m_localeIdentifier() : QString());
}

QString LocalModelNotesAvailability::serverAddress() const { return m_client.probedEndpoint(); }

void LocalModelNotesAvailability::openSettings()
{
    // The job holds its own copy of the path and so reads no member from the worker.
    m_worker.run([path = m_configurationPath] { return meetingIntelligenceSettingsURL(path); }, this,
                 [this](Outcome<QUrl> settings) {
                     if (settings.ok())
                         m_links.open(settings.get(), LinkOrigin::korvel);
                     else
                         qCWarning(lcApp) << "The language model settings could not be opened:"
                                          << messageOf(settings.error(), QString());
                 });
}

} // namespace korvel

#include "moc_MeetingNotesAvailability.cpp"
