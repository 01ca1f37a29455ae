#pragma once
// The eight model calls of a notes run, each with its answer's token limit and the
// fixed cost that stands for its schema when tokens cannot be counted.

#include <QString>

namespace korvel {

enum class MeetingNotesCall { chunkNotes, overview, actions, selection, markedMoment, review, subjects, titles };

inline constexpr MeetingNotesCall kMeetingNotesCalls[] = {
    MeetingNotesCall::chunkNotes, MeetingNotesCall::overview,     MeetingNotesCall::actions,
    MeetingNotesCall::selection,  MeetingNotesCall::markedMoment, MeetingNotesCall::review,
    MeetingNotesCall::subjects,   MeetingNotesCall::titles,
};

// Largest answer the call may produce, in tokens.
int maximumResponseTokens(MeetingNotesCall call);
// Tokens the call's schema is assumed to take when the model cannot count them.
int fixedCostTokens(MeetingNotesCall call);
// The operation's name ("chunkNotes"), for logs.
QString callName(MeetingNotesCall call);

} // namespace korvel
