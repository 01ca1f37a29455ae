#pragma once
// Naming rules for meeting speakers: readable names from attendee strings, talk time,
// when two names denote the same person, and completing unnamed speakers from the
// calendar event's attendees.

#include "Meetings/Model/MeetingSpeaker.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace korvel::MeetingSpeakerNames {

using TalkTime = QHash<QString, double>; // speaker id → seconds spoken

// "ann.lee_ops2@example.com" → "Ann Lee Ops"; names with whitespace or without "@" unchanged.
QString displayName(const QString& attendee);
// The default name a speaker id gets before anyone names it: "You" or "Speaker <n>".
QString defaultName(const QString& speakerID);
// Seconds spoken per speaker id; segments without a speaker are skipped.
TalkTime talkTime(const QList<MeetingTranscriptSegment>& segments);
// Folded runs of at least two letters of a name (of an address's local part).
QSet<QString> words(const QString& name);
// Equal word sets, or (with at least two words each) one a subset of the other.
bool matches(const QString& a, const QString& b);
// Gives the one unclaimed attendee's name to the one unnamed speaker it can belong to;
// never renames a named speaker, never adds or removes one.
QList<MeetingSpeaker> completingNames(const QList<MeetingSpeaker>& speakers, const QStringList& attendees,
                                      const QStringList& me, const TalkTime& talkTime);

} // namespace korvel::MeetingSpeakerNames
