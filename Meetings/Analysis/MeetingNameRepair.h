#pragma once
// Misheard names and terms in a meeting's transcript, found by the local language model in
// chunks of numbered lines, joined with the user's learned corrections, checked by the
// correction rules and applied only where the model confirms each one.

#include "Core/Cancellation.h"
#include "Core/Json.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"
#include "Meetings/Model/MeetingVocabulary.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvel {

class LanguageModelClient;

namespace MeetingNameRepair {

// The token cost of a line: UTF-8 bytes × 10 / 33 + 4.
int lineCost(const QString& line);
// "Meeting title: …", "Names and terms: …" and, with learned corrections, "Misheard before: …",
// each ended by a line feed.
QString header(const QString& title, const QStringList& names, const MeetingVocabulary& vocabulary);
// The instructions of the name-fix call and of the confirmation call.
QString nameFixInstructions();
QString confirmationInstructions();
// The answer schemas of the two calls.
Json nameFixesSchema();
Json confirmationSchema();

// The segments with the confirmed fixes applied; never fails. Without an available model,
// segments, names, corrections and title, the input unchanged. Cancelled (or the model gone)
// before a chunk call: the input; while confirming: what was confirmed so far.
QList<MeetingTranscriptSegment> correctedNames(LanguageModelClient& client,
                                               const QList<MeetingTranscriptSegment>& segments,
                                               const MeetingVocabulary& vocabulary, const QStringList& names,
                                               const QString& title, const QString& localeIdentifier,
                                               const CancellationToken& token);

} // namespace MeetingNameRepair

} // namespace korvel
