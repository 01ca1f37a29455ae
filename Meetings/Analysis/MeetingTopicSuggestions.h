#pragma once
// One or two topic names for a meeting's notes, asked of the local language model.

#include "Core/Cancellation.h"
#include "Core/Json.h"
#include "Meetings/Model/MeetingSummary.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

class LanguageModelClient;

namespace MeetingTopicSuggestions {

// The call's instructions, naming the transcript's language.
QString instructions(const QString& localeIdentifier);
// "Meeting title: <150 characters>\nNotes:\n<3000 characters of section titles, 5 overview
// points and 4 decisions>".
QString prompt(const QString& title, const MeetingSummary& summary);
Json topicNamesSchema();

// The model's topics, trimmed, cut to 60 characters, empty ones dropped. No list when the
// model is unavailable (also when it goes away during the call) or the call is cancelled,
// so a later request asks again; an empty list when the call failed otherwise.
std::optional<QStringList> suggestTopics(LanguageModelClient& client, const QString& title,
                                         const MeetingSummary& summary, const QString& localeIdentifier,
                                         const CancellationToken& token);

} // namespace MeetingTopicSuggestions

} // namespace korvel
