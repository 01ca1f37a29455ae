/*
 * Supplies the rows, translated texts and list operations behind a page of meeting settings. The
 * functions keep no state between calls: the caller passes in the UserDefaults, the language-model
 * state or the vocabulary they work on. A switch row carries its own key and fallback, so
 * meetingSettingsSwitchValue can read a row without knowing which switch it is. Texts are looked
 * up on each call, so they follow the translators installed at that moment.
 */
#include "Meetings/Views/MeetingSettingsRules.h"

#include "Core/UserDefaults.h"
#include "Meetings/Export/MeetingNotesSharing.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptController.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvel {

namespace {

// The first argument of translate is the context under which translators find these texts, so
// changing it detaches the existing translations. With n at -1 Qt applies no plural form and
// leaves a %n in the text alone.
QString settingsText(const char* text, const char* comment = nullptr, int n = -1)
{
    return QCoreApplication::translate("MeetingSettings", text, comment, n);
}

} // namespace

QList<MeetingSettingsSwitchRow> meetingSettingsSwitches()
{
    using S = MeetingSettingsSwitch;
    // Each entry fills the struct's fields by position: id, key, fallback, title, detail. Only
    // automaticallyRecord falls back to false, so timed recording stays off until a value is
    // stored; the other four are on while their key is absent.
    return {
        {S::automaticallyRecord, QString::fromLatin1(kMeetingAutomaticallyRecordKey), false,
         settingsText("Record at scheduled meeting time"),
         settingsText("Record microphone and computer audio at the scheduled start of timed meetings with attendees or a meeting "
            "link. Keep Korvel running. You can change this for each meeting.")},
        {S::offersToRecordCalls, QString::fromLatin1(kMeetingOffersToRecordCallsKey), true, settingsText("Offer to record calls"),
         settingsText("Suggest recording when a call app starts using the microphone. Korvel never records without your click.")},
        {S::stopsWhenCallEnds, QString::fromLatin1(kMeetingStopsWhenCallEndsKey), true, settingsText("Stop when the call ends"),
         settingsText("Also stops after 3 minutes of silence or the scheduled end, with 15 seconds to keep recording.")},
        {S::showsLiveTranscript, MeetingLiveTranscriptController::enabledKey(), true, settingsText("Show live transcript"),
         settingsText("Follow what’s being said while you record. It runs on this computer and isn’t saved; the full transcript "
            "is prepared after you stop.")},
        {S::sharesAttribution, kMeetingShareAttributionKey, true, settingsText("Credit Korvel when sharing notes"),
         settingsText("Adds a short “Notes by Korvel” line at the end of notes you share or copy.")},
    };
}

bool meetingSettingsSwitchValue(const MeetingSettingsSwitchRow& row, const UserDefaults& defaults)
{
    return defaults.boolOr(row.key, row.fallback);
}

QString meetingIntelligenceTitle() { return settingsText("Language model"); }

MeetingIntelligenceRow meetingIntelligenceRow(MeetingIntelligence state, const QString& address)
{
    using T = MeetingIntelligenceRow::Trailing;
    // There is no default branch, so compilers can warn when a new state has no case here.
    switch (state) {
    case MeetingIntelligence::available:
        return {settingsText("On. Notes, suggested topics and name fixes are written on this computer."), T::checkmark};
    case MeetingIntelligence::notEnabled:
        return {settingsText("Off. Turn it on for meeting notes, suggested topics and name fixes. Recordings and transcripts work "
                   "without it."),
                T::openSettings};
    case MeetingIntelligence::modelNotReady:
        return {settingsText("Getting ready. Notes can be written once it finishes setting up."), T::none};
    case MeetingIntelligence::unavailable:
    case MeetingIntelligence::noModel:
        // The only branch that uses the address: the hint receives both the state and the address,
        // so one branch covers both states. The second sentence is translated separately and
        // joined with a space.
        return {meetingIntelligenceSetupHint(state, address) + QLatin1Char(' ')
                    + settingsText("Recordings and transcripts still work."),
                T::none};
    case MeetingIntelligence::unsupportedLanguage:
        return {settingsText("The language model can’t write notes in the meetings’ language. Recordings and transcripts "
                             "still work."),
                T::none};
    case MeetingIntelligence::deviceNotEligible:
        // Leaves the switch for the general sentence below, which also covers a value outside the
        // enumerators.
        break;
    }
    return {settingsText("Not available. Recordings and transcripts still work."), T::none};
}

QString meetingIntelligenceTrailingName(MeetingIntelligenceRow::Trailing trailing)
{
    // The names are identifiers rather than texts to show, so they bypass settingsText and stay
    // the same in each language.
    switch (trailing) {
    case MeetingIntelligenceRow::Trailing::checkmark:
        return QStringLiteral("checkmark");
    case MeetingIntelligenceRow::Trailing::openSettings:
        return QStringLiteral("openSettings");
    case MeetingIntelligenceRow::Trailing::none:
        break;
    }
    return QStringLiteral("none");
}

QString meetingVocabularyTitle() { return settingsText("Learned spellings"); }

QString meetingVocabularyDescription()
{
    return settingsText("When you correct a name or word in a transcript, Korvel spells it your way in later meetings. Attendee "
              "names from the calendar are used too.");
}

QString meetingVocabularyEmptyText() { return settingsText("None yet"); }

QList<MeetingVocabulary::Correction> newestFirst(const MeetingVocabulary& vocabulary)
{
    // Works on a copy, so the vocabulary keeps its stored order. Reversing yields newest first
    // only because corrections are stored oldest first: a, b, c becomes c, b, a.
    QList<MeetingVocabulary::Correction> list = vocabulary.corrections;
    std::reverse(list.begin(), list.end());
    return list;
}

QString meetingVocabularyToggleTitle(bool isExpanded, qsizetype count)
{
    // Passing the count as n lets Qt pick the plural form and replace %n, so a closed list of 3
    // reads "Show 3". The cast is needed because translate takes an int.
    return isExpanded ? settingsText("Hide") : settingsText("Show %n", "Shows the learned spellings; %n is how many", int(count));
}

QString meetingVocabularyForgetLabel(const QString& term) { return settingsText("Forget %1").arg(term); }

MeetingVocabulary forgetCorrection(UserDefaults& defaults, const MeetingVocabulary::Correction& correction)
{
    // Loads the vocabulary again instead of taking one from the caller, whose copy may be out of
    // date. If no entry equals the correction, nothing is removed and the same list is saved back.
    MeetingVocabulary vocabulary = MeetingVocabulary::load(defaults);
    vocabulary.corrections.removeAll(correction);
    vocabulary.save(defaults);
    return vocabulary;
}

} // namespace korvel
