#pragma once
// Fixed word sets of the action and small-talk checks, built once on first use and shared.

#include <QSet>
#include <QString>

namespace korvel::MeetingNotesPipeline {

// The 66 words of chat beside the meeting's subject (weather, lunch, pets, sports …).
const QSet<QString>& smallTalk();
// The 20 words too common to tie a point to the meeting's topics.
const QSet<QString>& commonWords();
// The 152 words that name no particular object ("answers", "it", "the", "tomorrow" …).
const QSet<QString>& genericObjects();
// The 18 words that open a question ("should", "can", "who", "maybe" …).
const QSet<QString>& questionStarts();

} // namespace korvel::MeetingNotesPipeline
