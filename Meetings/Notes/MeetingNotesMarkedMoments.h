#pragma once
// Making sure every moment the user marked shows up in the notes: a marked line no note
// cites gets one sentence from the language model, verified against that line, or else a
// quote of the line itself.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"
#include "Meetings/Notes/MeetingNotesLine.h"

#include <QMap>
#include <QString>

#include <optional>

namespace korvel::MeetingNotesPipeline {

// The "Marked moments" section: one point per marked line whose segments `summary` does
// not cite, in line order; nullopt when there is none, without asking the model. A model
// answer whose quote is not in the marked line itself gives the line's quoted moment; a
// cancellation throws Cancelled and drops the points made so far.
std::optional<MeetingNoteSection> markedMoments(const QMap<int, double>& marks, const MeetingSummary& summary,
                                                const LineMap& lines, const QString& header, const QString& language,
                                                const QString& localeIdentifier, MeetingNotesGenerating& model,
                                                const CancellationToken& token);

// Up to 30 words of the line from the part said at `time`, in the language's quotation
// marks, "…" where words are left out, citing that part's segment and the next one.
MeetingInsight quotedMoment(const Line& line, double time, const QString& localeIdentifier);

} // namespace korvel::MeetingNotesPipeline
