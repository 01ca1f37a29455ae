/*
 * Keeps the token limits and log name of each notes call together in one row, chosen by a switch.
 * The three public functions each read one column of it.
 */
#include "Meetings/Notes/MeetingNotesCall.h"

namespace korvel {

namespace {

struct CallRow {
    const char* name;
    int maximumResponseTokens;
    int fixedCostTokens;
};

CallRow row(MeetingNotesCall call)
{
    // There is no default case, so compilers that check switches can point out a newly added call
    // without a row.
    switch (call) {
    case MeetingNotesCall::chunkNotes:
        return {"chunkNotes", 1200, 522};
    case MeetingNotesCall::overview:
        return {"overview", 500, 162};
    case MeetingNotesCall::actions:
        return {"actions", 1000, 242};
    case MeetingNotesCall::selection:
        return {"selection", 150, 82};
    case MeetingNotesCall::markedMoment:
        return {"markedMoment", 220, 122};
    case MeetingNotesCall::review:
        return {"review", 900, 262};
    case MeetingNotesCall::subjects:
        return {"subjects", 400, 102};
    case MeetingNotesCall::titles:
        return {"titles", 400, 102};
    }
    // Reached only by a value outside the enumeration, since each listed case returns.
    return {"unknown", 0, 0};
}

} // namespace

int maximumResponseTokens(MeetingNotesCall call) { return row(call).maximumResponseTokens; }
int fixedCostTokens(MeetingNotesCall call) { return row(call).fixedCostTokens; }
QString callName(MeetingNotesCall call) { return QString::fromLatin1(row(call).name); }

} // namespace korvel
