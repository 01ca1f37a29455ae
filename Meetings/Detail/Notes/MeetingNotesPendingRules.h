#pragma once
// What stands in for a meeting's notes before there are any: a line without a transcript,
// else a card that says whether the local language model can write them, or why the last
// notes run failed, with its action.

#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Meetings/Model/MeetingRecord.h"

#include <QString>

namespace korvel {

enum class MeetingNotesPendingAction { none, openSettings, writeNotes, tryAgain };

struct MeetingNotesPendingContent {
    bool isCard = false;
    QString line; // without a transcript: the one text shown
    QString title;
    QString detail;
    MeetingNotesPendingAction action = MeetingNotesPendingAction::none;

    bool operator==(const MeetingNotesPendingContent&) const = default;
};

// Whether the language model can write notes now, in a few words: the notes card's title.
QString meetingNotesStateTitle(MeetingIntelligence state);

// `address` is the language-model server's address the last look tried.
MeetingNotesPendingContent meetingNotesPending(const MeetingRecord& meeting, MeetingIntelligence state,
                                               const QString& address = {});

} // namespace korvel
