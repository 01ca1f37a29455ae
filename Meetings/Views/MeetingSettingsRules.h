#pragma once
// The meeting settings page's tables and texts: its five switches with their keys and
// defaults, the language-model row per state, and the learned spellings with Forget.

#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Meetings/Model/MeetingVocabulary.h"

#include <QList>
#include <QString>

namespace korvel {

class UserDefaults;

// The page's switches, in the page's order.
enum class MeetingSettingsSwitch { automaticallyRecord, offersToRecordCalls, stopsWhenCallEnds, showsLiveTranscript,
                                   sharesAttribution };

struct MeetingSettingsSwitchRow {
    MeetingSettingsSwitch id;
    QString key;    // the user-defaults key it is stored under
    bool fallback;  // its value while the key is absent
    QString title;
    QString detail;
};

// The five rows in the page's order.
QList<MeetingSettingsSwitchRow> meetingSettingsSwitches();
// The switch's value as the user defaults hold it now.
bool meetingSettingsSwitchValue(const MeetingSettingsSwitchRow& row, const UserDefaults& defaults);

// The language-model row: its title, the state's sentence and what ends the row.
struct MeetingIntelligenceRow {
    enum class Trailing { none, checkmark, openSettings };
    QString detail;
    Trailing trailing = Trailing::none;
    bool operator==(const MeetingIntelligenceRow&) const = default;
};
QString meetingIntelligenceTitle();
// `address`: the language-model server's address the last look tried.
MeetingIntelligenceRow meetingIntelligenceRow(MeetingIntelligence state, const QString& address = {});
// "none", "checkmark", "openSettings".
QString meetingIntelligenceTrailingName(MeetingIntelligenceRow::Trailing trailing);

// "Learned spellings", its explanation, and "None yet" for an empty list.
QString meetingVocabularyTitle();
QString meetingVocabularyDescription();
QString meetingVocabularyEmptyText();
// The learned spellings, newest first.
QList<MeetingVocabulary::Correction> newestFirst(const MeetingVocabulary& vocabulary);
// "Hide" while the list is open, else "Show " and the count.
QString meetingVocabularyToggleTitle(bool isExpanded, qsizetype count);
// "Forget " and the term, the accessible name of a row's button.
QString meetingVocabularyForgetLabel(const QString& term);
// Removes every copy of `correction` from the vocabulary stored now and saves the rest, so a
// spelling learned elsewhere meanwhile stays. Returns what was saved.
MeetingVocabulary forgetCorrection(UserDefaults& defaults, const MeetingVocabulary::Correction& correction);

} // namespace korvel
