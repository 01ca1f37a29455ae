/*
 * Keeps the analyzer's diarizer in step with two stored settings. The constructor applies them
 * once, then each change of either key runs the same step again: choose an engine, replace the
 * diarizer if needed, store the choice and signal if the shown text differs.
 */
#include "Meetings/Analysis/MeetingSpeakerEngineSetting.h"

#include "Core/UserDefaults.h"
#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"

namespace korvel {

MeetingSpeakerEngineSetting::MeetingSpeakerEngineSetting(UserDefaults& defaults,
                                                         std::shared_ptr<MeetingAnalyzer> analyzer,
                                                         std::optional<MeetingSpeakerNetwork> network, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_analyzer(std::move(analyzer)), m_network(std::move(network))
{
    apply();
    connect(&defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kMeetingSpeakerEngineKey) || key == QLatin1String(kMeetingSpeakerModelBaseURLKey))
            apply();
    });
}

void MeetingSpeakerEngineSetting::apply()
{
    MeetingSpeakerEngineChoice choice = chooseMeetingSpeakerEngine(
        m_defaults.stringOr(QString::fromLatin1(kMeetingSpeakerEngineKey), QString()),
        m_defaults.stringOr(QString::fromLatin1(kMeetingSpeakerModelBaseURLKey), QString()), m_network,
        [](const SpeakerEngineKind& kind) { return MeetingSpeakerDiarizer(kind).isInstalled(); });
    const std::shared_ptr<MeetingSpeakerDiarizer> running = m_analyzer->diarizer();
    // An equal name, revision and address keep the running diarizer object, so a setting written
    // again with the same effect replaces nothing.
    if (!running || running->engine().name != choice.engine.name
        || running->engine().revision != choice.engine.revision || running->baseURL() != choice.baseURL)
        m_analyzer->setDiarizer(std::make_shared<MeetingSpeakerDiarizer>(choice.engine, QString(), choice.baseURL));
    // Compared before the move overwrites m_choice, and signalled after it, so a slot reading
    // title() gets the new text. Changing only the address of a running network engine swaps the
    // diarizer without a signal.
    const bool shows = choice.title != m_choice.title || choice.unavailableReason != m_choice.unavailableReason;
    m_choice = std::move(choice);
    if (shows)
        emit changed();
}

} // namespace korvel

#include "moc_MeetingSpeakerEngineSetting.cpp"
