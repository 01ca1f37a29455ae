#pragma once
// The rules of a meeting's topics menu and of the speaker menu's attendee names.

#include "Meetings/Model/MeetingRecord.h"

#include <QString>
#include <QStringList>

namespace korvel {

// The most topics a meeting keeps.
inline constexpr qsizetype kMeetingTopicLimit = 12;

// "Topics", the one topic, or "3 topics".
QString meetingTopicsTitle(const QStringList& topics);
// The suggestions still worth offering: those that match none of the meeting's topics when
// case and diacritics are ignored, in suggested order. Empty once the meeting is full.
QStringList meetingRemainingSuggestions(const MeetingRecord& meeting);
// The meeting's topics with `topic` put first.
QStringList meetingTopicsAdding(const QString& topic, const QStringList& topics);
// The meeting's topics without every entry exactly equal to `topic`.
QStringList meetingTopicsRemoving(const QString& topic, const QStringList& topics);
// A library topic's checkbox: a ticked one can always be removed, an unticked one needs room.
bool meetingTopicCheckable(bool isOn, const QStringList& topics);
bool meetingCanAddTopic(const QStringList& topics);
// A new topic's name can be added once it holds more than white space.
bool meetingTopicNameIsAddable(const QString& name);

// The calendar attendees as names for a speaker: display names, each once, in code-point
// order of their composed form.
QStringList meetingAttendeeNames(const QStringList& attendees);

} // namespace korvel
