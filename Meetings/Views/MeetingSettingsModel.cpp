/*
 * Connects the settings page to the recording preferences, the user defaults behind them and the
 * scheduler. Writes go out through setSwitch and forget, and changes return through the
 * connections made in setPreferences, so edits made elsewhere reach the page as well. The learned
 * spellings are kept as a copy, compared with the stored ones and replaced only when they differ.
 */
#include "Meetings/Views/MeetingSettingsModel.h"

#include "Core/Text/DrawnText.h"

namespace korvel {

QString MeetingSettingsModel::schedulerMessage() const
{
    return m_scheduler ? drawnText(m_scheduler->statusText()) : QString(); // it may name a calendar event
}

void MeetingSettingsModel::setPreferences(MeetingRecordingPreferences* preferences)
{
    if (preferences == m_preferences)
        return;
    for (const auto& connection : std::as_const(m_preferenceConnections))
        disconnect(connection);
    m_preferenceConnections.clear();
    // Must be set before the signals and the reload below, since defaults() finds its store
    // through this pointer.
    m_preferences = preferences;
    if (preferences) {
        // The three signals have the same type, so one loop can link them all to switchesChanged.
        for (auto signal : {&MeetingRecordingPreferences::automaticallyRecordMeetingsChanged,
                            &MeetingRecordingPreferences::offersToRecordCallsChanged,
                            &MeetingRecordingPreferences::stopsWhenCallEndsChanged})
            m_preferenceConnections << connect(preferences, signal, this, &MeetingSettingsModel::switchesChanged);
        // Covers what the three signals above do not: the switches kept only as defaults keys, and
        // the vocabulary.
        m_preferenceConnections << connect(&preferences->userDefaults(), &UserDefaults::changed, this,
                                           &MeetingSettingsModel::defaultsChanged);
    }
    emit preferencesChanged();
    emit switchesChanged();
    // Runs for null preferences too; the vocabulary then loads as empty and the old spellings
    // leave the page.
    reloadVocabulary();
}

void MeetingSettingsModel::setScheduler(MeetingScheduledRecordingController* scheduler)
{
    if (scheduler == m_scheduler)
        return;
    disconnect(m_schedulerConnection);
    m_scheduler = scheduler;
    if (scheduler)
        m_schedulerConnection = connect(scheduler, &MeetingScheduledRecordingController::statusMessageChanged, this,
                                        &MeetingSettingsModel::schedulerChanged);
    emit schedulerChanged();
}

QVariantList MeetingSettingsModel::switches() const
{
    QVariantList list;
    const QList<MeetingSettingsSwitchRow> rows = meetingSettingsSwitches();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const MeetingSettingsSwitchRow& row = rows.at(i);
        // The id sent to QML is the row's position, not the enum value; setSwitch uses it to index
        // the same list. Without defaults each switch reads as off.
        list.append(QVariantMap{{QStringLiteral("id"), int(i)},
                                {QStringLiteral("title"), row.title},
                                {QStringLiteral("detail"), row.detail},
                                {QStringLiteral("isOn"), defaults() && meetingSettingsSwitchValue(row, *defaults())}});
    }
    return list;
}

void MeetingSettingsModel::setSwitch(int id, bool on)
{
    const QList<MeetingSettingsSwitchRow> rows = meetingSettingsSwitches();
    // With five rows, ids 0 to 4 are accepted, while -1 and 5 are ignored.
    if (!m_preferences || id < 0 || id >= rows.size())
        return;
    switch (rows.at(id).id) {
    case MeetingSettingsSwitch::automaticallyRecord:
        m_preferences->setAutomaticallyRecordMeetings(on);
        break;
    case MeetingSettingsSwitch::offersToRecordCalls:
        m_preferences->setOffersToRecordCalls(on);
        break;
    case MeetingSettingsSwitch::stopsWhenCallEnds:
        m_preferences->setStopsWhenCallEnds(on);
        break;
    case MeetingSettingsSwitch::showsLiveTranscript:
    case MeetingSettingsSwitch::sharesAttribution:
        // These two are written directly under the row's key. defaults() cannot be null here
        // because m_preferences was checked above.
        defaults()->setBool(rows.at(id).key, on);
        break;
    }
}

// Sorts a changed key into three cases: the vocabulary is reloaded, a switch key refreshes the
// switches, and other keys are ignored so unrelated settings cause no redraw.
void MeetingSettingsModel::defaultsChanged(const QString& key)
{
    if (key == kMeetingVocabularyDefaultsKey) {
        reloadVocabulary();
        return;
    }
    for (const MeetingSettingsSwitchRow& row : meetingSettingsSwitches()) {
        if (row.key == key) {
            emit switchesChanged();
            return;
        }
    }
}

void MeetingSettingsModel::reloadVocabulary()
{
    const MeetingVocabulary stored = defaults() ? MeetingVocabulary::load(*defaults()) : MeetingVocabulary{};
    // Skips equal content, so a change already shown does not rebuild the rows a second time.
    if (stored != m_vocabulary)
        showVocabulary(stored);
}

void MeetingSettingsModel::showVocabulary(MeetingVocabulary vocabulary)
{
    // Stored first, because the count and toggle title read m_vocabulary when vocabularyChanged
    // arrives.
    m_vocabulary = std::move(vocabulary);
    std::vector<QVariantMap> rows;
    // The row key joins both words with a line break to keep pairs apart: "ab" with "c" and "a"
    // with "bc" would both become "abc" without it.
    for (const MeetingVocabulary::Correction& correction : newestFirst(m_vocabulary))
        rows.push_back({{QStringLiteral("rowKey"), correction.heard + u'\n' + correction.term},
                        {QStringLiteral("heard"), correction.heard},
                        {QStringLiteral("term"), correction.term},
                        {QStringLiteral("forgetLabel"), meetingVocabularyForgetLabel(correction.term)}});
    m_vocabularyRows.setRows(std::move(rows));
    emit vocabularyChanged();
}

void MeetingSettingsModel::toggleVocabulary()
{
    m_vocabularyExpanded = !m_vocabularyExpanded;
    emit vocabularyChanged();
}

void MeetingSettingsModel::forget(int index)
{
    // Ordered by the same function that built the visible rows, so the index means the same
    // correction. Being a local list, it also keeps the entry alive if m_vocabulary is replaced
    // during the call below.
    const QList<MeetingVocabulary::Correction> shown = newestFirst(m_vocabulary);
    if (!defaults() || index < 0 || index >= shown.size())
        return;
    const MeetingVocabulary kept = forgetCorrection(*defaults(), shown.at(index));
    // If the defaults report the change while the correction is being removed, defaultsChanged has
    // already shown the new list and nothing is left to do.
    if (kept != m_vocabulary)
        showVocabulary(kept);
}

} // namespace korvel

#include "moc_MeetingSettingsModel.cpp"
