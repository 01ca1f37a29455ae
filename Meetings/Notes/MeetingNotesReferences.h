#pragma once
// Words that refer back to something or someone named before.

#include <QSet>
#include <QString>

namespace korvel::MeetingNotesPipeline {

// The 22 words that refer to a thing named before ("it", "das", "cela", "eso" …).
const QSet<QString>& references();
// `references` and the 10 words that refer to a person ("him", "hende", "lui" …).
const QSet<QString>& backReferences();

} // namespace korvel::MeetingNotesPipeline
