/*
 * Works out what the topics menu offers and which names the speaker menu lists. The functions
 * change none of their arguments: they return a new list, text or verdict, and storing it is up to
 * the caller. `meetingTopicsAdding` applies no limit itself, so ask `meetingCanAddTopic` first.
 */
#include "Meetings/Detail/Common/MeetingTopicsRules.h"

#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/CodePointOrder.h"
#include "Core/Text/TextFolding.h"
#include "Meetings/Model/MeetingSpeakerNames.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvel {

QString meetingTopicsTitle(const QStringList& topics)
{
    if (topics.isEmpty())
        return QCoreApplication::translate("MeetingTopics", "Topics", "Menu for a meeting's topics");
    if (topics.size() == 1)
        return topics.front();
    return QCoreApplication::translate("MeetingTopics", "%n topics", nullptr, int(topics.size()));
}

QStringList meetingRemainingSuggestions(const MeetingRecord& meeting)
{
    QStringList remaining;
    if (meeting.categories.size() >= kMeetingTopicLimit || !meeting.suggestedCategories)
        return remaining;
    for (const QString& suggestion : *meeting.suggestedCategories) {
        // A meeting filed under "Café" is no longer offered "cafe".
        const bool taken = std::any_of(meeting.categories.cbegin(), meeting.categories.cend(), [&](const QString& topic) {
            return equalIgnoringCaseAndDiacritics(topic, suggestion);
        });
        if (!taken)
            remaining << suggestion;
    }
    return remaining;
}

QStringList meetingTopicsAdding(const QString& topic, const QStringList& topics) { return QStringList{topic} + topics; }

QStringList meetingTopicsRemoving(const QString& topic, const QStringList& topics)
{
    // The comparison is exact: removing "Budget" leaves "budget" in place.
    QStringList kept = topics;
    kept.removeAll(topic);
    return kept;
}

// At 12 topics a ticked one stays checkable, so there is a way back below the limit.
bool meetingTopicCheckable(bool isOn, const QStringList& topics) { return isOn || meetingCanAddTopic(topics); }

bool meetingCanAddTopic(const QStringList& topics) { return topics.size() < kMeetingTopicLimit; }

bool meetingTopicNameIsAddable(const QString& name) { return !name.trimmed().isEmpty(); }

QStringList meetingAttendeeNames(const QStringList& attendees)
{
    QStringList names;
    for (const QString& attendee : attendees) {
        // Duplicates are judged by display name, so two attendees shown alike give one entry.
        const QString name = MeetingSpeakerNames::displayName(attendee);
        if (!names.contains(name))
            names << name;
    }
    // Composing first makes an accented letter sort alike whether stored as one code point or as
    // letter plus mark; names equal in that form keep their attendee order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return codePointLess(composed(a), composed(b)); });
    return names;
}

} // namespace korvel
