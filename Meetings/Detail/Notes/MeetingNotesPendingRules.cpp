/*
 * Chooses the texts and the action that stand in for a meeting's notes, from the record and the
 * language model's state. `meetingNotesPending` settles it in a fixed order: a missing transcript
 * ends in a plain line, a failed run with an answering model ends in a retry card, and the rest
 * get a card built from the state's title and detail. Nothing is kept between calls, and each text
 * is translated when asked for, so the caller must ask again after a change of record, state or
 * interface language.
 */
#include "Meetings/Detail/Notes/MeetingNotesPendingRules.h"

#include "Meetings/Analysis/MeetingAnalysisPipeline.h"

#include <QCoreApplication>

namespace korvel {

namespace {

// `translate` gets a variable here, which Qt's string extraction can't read, so callers wrap each
// literal in `QT_TRANSLATE_NOOP`. Their context must match the one named here, or the lookup finds
// no translation and returns the English source.
QString text(const char* source) { return QCoreApplication::translate("MeetingNotesPending", source); }

} // namespace

QString meetingNotesStateTitle(MeetingIntelligence state)
{
    switch (state) {
    case MeetingIntelligence::available:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "Ready to write notes"));
    case MeetingIntelligence::notEnabled:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "Turn on the language model for meeting notes"));
    case MeetingIntelligence::modelNotReady:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "The language model is getting ready"));
    case MeetingIntelligence::unavailable:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "No language-model server answered"));
    case MeetingIntelligence::noModel:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "The language-model server has no model"));
    case MeetingIntelligence::unsupportedLanguage:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "No language model for this meeting’s language"));
    case MeetingIntelligence::deviceNotEligible:
        // Shares the closing text with a value outside the enum. Without a `default`, the compiler
        // can warn when a new state has no case.
        break;
    }
    return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "Notes aren’t available"));
}

namespace {

QString stillWorks()
{
    return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "Your recording, transcript, speakers and search still work."));
}

QString pendingDetail(MeetingIntelligence state, const MeetingRecord& meeting, const QString& address)
{
    switch (state) {
    case MeetingIntelligence::available:
        // A stored reason means the record already notes why its summary is missing, so the text
        // first says that the model is on now. Without one it goes straight to the offer.
        return meeting.summaryUnavailableReason
            ? text(QT_TRANSLATE_NOOP("MeetingNotesPending",
                                     "The local language model is on. Write a summary, decisions, action items and "
                                     "topics for this meeting on this computer."))
            : text(QT_TRANSLATE_NOOP("MeetingNotesPending", "Write a summary, decisions, action items and topics for "
                                                            "this meeting on this computer."));
    case MeetingIntelligence::notEnabled:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending",
                                      "Korvel uses it on this computer to write the summary, decisions, action items "
                                      "and topics, and to fix misheard names. Your recording, transcript and speakers "
                                      "are ready."));
    case MeetingIntelligence::modelNotReady:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending", "Notes can be written once it finishes setting up. Your "
                                                             "recording, transcript and speakers are ready."));
    case MeetingIntelligence::deviceNotEligible:
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending",
                                      "This computer can’t run the local language model. Your recording, transcript, "
                                      "speakers and search still work."));
    case MeetingIntelligence::unsupportedLanguage:
        // The literal ends in a space because the next sentence is joined directly to it; a
        // translation has to keep that space.
        return text(QT_TRANSLATE_NOOP("MeetingNotesPending",
                                      "The language model can’t write notes in this meeting’s language. ")) + stillWorks();
    // These two need setup on the server's side, so their detail comes from the shared hint, the
    // one text here that uses `address`.
    case MeetingIntelligence::unavailable:
    case MeetingIntelligence::noModel:
        break;
    }
    return meetingIntelligenceSetupHint(state, address) + QLatin1Char(' ') + stillWorks();
}

} // namespace

MeetingNotesPendingContent meetingNotesPending(const MeetingRecord& meeting, MeetingIntelligence state,
                                               const QString& address)
{
    MeetingNotesPendingContent content;
    // Checked before the model's state, since without a transcript the state makes no difference.
    // A stored reason wins over the default line, and the action stays `none`.
    if (meeting.transcript.isEmpty()) {
        content.line = meeting.summaryUnavailableReason.value_or(
            text(QT_TRANSLATE_NOOP("MeetingNotesPending", "Your meeting notes will appear here after processing.")));
        return content;
    }
    content.isCard = true;
    // The last notes run failed and the model answers now: its reason, and another run.
    if (state == MeetingIntelligence::available
        && meeting.summaryUnavailableReason == MeetingAnalysisPipeline::notesFailedReason()) {
        // Comparing an empty optional with a string gives false, so the reason is known to hold a
        // value when it is dereferenced below.
        content.title = text(QT_TRANSLATE_NOOP("MeetingNotesPending", "The notes couldn’t be written"));
        content.detail = *meeting.summaryUnavailableReason;
        // In another status the card still gives the reason, but without a button to run the notes
        // again.
        if (meeting.status == MeetingStatus::ready)
            content.action = MeetingNotesPendingAction::tryAgain;
        return content;
    }
    content.title = meetingNotesStateTitle(state);
    content.detail = pendingDetail(state, meeting, address);
    // Only two states lead to something the user can do from the card. With `noModel`, for
    // example, the action stays `none`, as it does for an available model while the meeting isn't
    // `ready`.
    if (state == MeetingIntelligence::notEnabled)
        content.action = MeetingNotesPendingAction::openSettings;
    else if (state == MeetingIntelligence::available && meeting.status == MeetingStatus::ready)
        content.action = MeetingNotesPendingAction::writeNotes;
    return content;
}

} // namespace korvel
