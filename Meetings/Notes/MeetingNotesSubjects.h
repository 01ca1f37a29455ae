#pragma once
// The last checks of the action items: tasks that leave out what they are about get their
// subject named by the language model from the cited lines, those that still lack one are
// dropped, and a final filter removes questions, vague intentions and duplicates and keeps
// to the meeting's action limit.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"
#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>
#include <QString>

namespace korvel::MeetingNotesPipeline {

// For English locales: whether the task names no particular object ("Send the completed
// answers to Tova") or leaves "me", "you", "him" or "her" unnamed. Always false otherwise.
bool lacksSubject(const QString& task, const QString& localeIdentifier);

// The items, same count and order, with the first 12 that lack a subject rewritten by the
// model where the rewrite names one and adds nothing the cited lines and the item lack. A
// failed call leaves the items as they are; a cancellation throws Cancelled.
QList<MeetingActionItem> withSubjects(const QList<MeetingActionItem>& items, const LineMap& lines,
                                      const QString& language, const QString& localeIdentifier,
                                      MeetingNotesGenerating& model, const CancellationToken& token);

// The items whose task names its subject.
QList<MeetingActionItem> withoutMissingSubjects(const QList<MeetingActionItem>& items,
                                                const QString& localeIdentifier);

// The items without fragments, questions, vague, unresolved and routine tasks, duplicates
// merged into the first; when more than `limit` remain, those with an owner and due text
// first, in list order.
QList<MeetingActionItem> filteredActions(const QList<MeetingActionItem>& items, int limit);

} // namespace korvel::MeetingNotesPipeline
