/*
 * Turns a kind string into fixed meeting state for the gallery. The constructor fills the store's
 * members, and the nested Recording, Calls, List and Processing objects read those members through
 * a reference to the store, so nothing has to be passed on to them. Free helpers build the
 * records: sampleMeeting makes a bare one, and notedMeeting and playbackMeeting add speakers, a
 * transcript and notes on top of it. The kinds are tested by separate ifs instead of an else
 * chain, so a kind such as "offer" or "downloading" runs through two blocks and their order
 * matters.
 */
#include "tools/ViewGallery/SampleMeetingStore.h"

#include "Modules/Reminders/RemindersStore.h"

namespace korvel::gallery {

namespace {

// The states of the reminders the sample actions link to.
class SampleLinkedReminders final : public RemindersStore {
public:
    explicit SampleLinkedReminders(QObject* parent) : RemindersStore(parent) {}
    void refreshAuthorizationAndReminders() override {}
    // Returned by reference, so the empty list has to be a member and not a temporary.
    const std::vector<Reminder>& reminders() const override { return m_none; }
    RemindersConnectionState connectionState() const override { return RemindersConnectionState::connected; }
    bool isLoading() const override { return false; }
    const LinkedReminderStates& linkedReminderStates() const override { return m_states; }

private:
    std::vector<Reminder> m_none;
    // The keys are the reminderIdentifier values of the "actions" items: a1 links to "open", a2 to
    // "done" and a3 to "gone". Item a4 uses "unknown", which has no entry here, so a lookup for it
    // finds nothing. Renaming a key means renaming it there too.
    LinkedReminderStates m_states{{QStringLiteral("done"), LinkedReminderState::present(true)},
                                  {QStringLiteral("open"), LinkedReminderState::present(false)},
                                  {QStringLiteral("gone"), LinkedReminderState::missing()}};
};

// Builds the record the other helpers start from. Only a ready meeting gets a summary, so callers
// may write through record.summary only after passing MeetingStatus::ready.
MeetingRecord sampleMeeting(const char* title, ReferenceDate start, double duration, MeetingStatus status, bool audio)
{
    MeetingRecord record;
    record.event.title = QString::fromUtf8(title);
    record.startedAt = start;
    record.duration = duration;
    record.status = status;
    // Sets the microphone file alone; notedMeeting adds the system file itself.
    // List::canDeleteRecording needs both this file and a summary, so in "library" the meeting
    // "1:1 Ana" qualifies and "Planning", without audio, does not.
    if (audio)
        record.microphoneFile = kMeetingMicrophoneFileName;
    // An empty summary, which still counts as present when code tests the optional.
    if (status == MeetingStatus::ready)
        record.summary = MeetingSummary{};
    return record;
}

// The times come before the text here but after it in the struct. A null speaker is allowed:
// fromLatin1 turns it into a null string, which the "transcript" kind uses for a turn without a
// speaker.
MeetingTranscriptSegment segment(const char* id, const char* speaker, double start, double end, const char* text)
{
    return MeetingTranscriptSegment{QString::fromLatin1(id), QString::fromLatin1(speaker), QString::fromUtf8(text), start,
                                    end, MeetingAudioTrack::system};
}

// The single segment id becomes a one-element list. It should be the id of a segment in the same
// record's transcript, or the insight points at nothing.
MeetingInsight insight(const char* id, const char* text, const char* segmentID)
{
    return MeetingInsight{QString::fromLatin1(id), QString::fromUtf8(text), {QString::fromLatin1(segmentID)}};
}

// A finished planning meeting with notes, three speakers, topics suggested and older notes.
MeetingRecord notedMeeting(ReferenceDate start)
{
    // Ready is required here, because the lines below write through record.summary. The 1804
    // seconds (30:04) leave room for the last segment, which ends at 1790.
    MeetingRecord record = sampleMeeting("Spring rollout planning", start, 1804, MeetingStatus::ready, true);
    record.systemFile = kMeetingSystemFileName;
    record.event.attendees = {QStringLiteral("ana.lima@example.com"), QStringLiteral("Jonas Berg")};
    // The ids are what the transcript segments refer to. Only speaker-1 has a name; the other two
    // are left empty, so a view has to supply its own label for them.
    record.speakers = {MeetingSpeaker{QStringLiteral("you"), QString()},
                       MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ana Lima")},
                       MeetingSpeaker{QStringLiteral("speaker-2"), QString()}};
    record.transcript = {segment("system-1", "speaker-1", 4, 260, "Let's start with the rollout dates."),
                         segment("microphone-1", "you", 260, 610, "The pilot customers want March."),
                         segment("system-2", "speaker-2", 610, 640, "Pricing stays as it is."),
                         segment("system-3", "speaker-1", 640, 1790, "Then we ship the pilot on the tenth.")};
    // The second text contains literal HTML tags, so a label that reads it as rich text would show
    // bold type in place of the tags.
    record.summary->overview = {
        insight("o1", "The pilot ships on 10 March to the three customers who asked for it.", "system-3"),
        insight("o2", "Pricing stays unchanged until the pilot ends; <b>no</b> discounts.", "system-2")};
    record.summary->decisions = {insight("d1", "Ship the pilot on 10 March.", "system-3"),
                                 insight("d2", "Keep current pricing.", "system-2")};
    record.summary->noteTemplate = MeetingNoteTemplate::planning;
    // Suggestions are kept apart from record.categories, which stays unset here; "detail" and
    // "search" assign categories to their own records.
    record.suggestedCategories = QStringList{QStringLiteral("Spring rollout"), QStringLiteral("Northwind"),
                                             QStringLiteral("Pricing")};
    return record;
}

// A ten-minute meeting of three speakers in three chapters, with a decision, an action item
// and a marked moment.
MeetingRecord playbackMeeting(ReferenceDate start)
{
    MeetingRecord record = sampleMeeting("Budget review", start, 600, MeetingStatus::ready, true);
    record.speakers = {{QStringLiteral("you"), QStringLiteral("You")},
                       {QStringLiteral("speaker-1"), QStringLiteral("Ana")},
                       {QStringLiteral("speaker-2"), QStringLiteral("Ben")}};
    // Like segment, but with a placeholder text and without naming an audio track, which keeps its
    // default.
    const auto said = [](const char* id, const char* speaker, double from, double to) {
        return MeetingTranscriptSegment{QString::fromLatin1(id), QString::fromLatin1(speaker), QStringLiteral("…"), from, to};
    };
    // The turns cover the whole 600 seconds in order, with one gap of two seconds between 260 and
    // 262. Keep the ids when changing times, since the sections, the decision and the action item
    // refer to them.
    record.transcript = {said("mic-0", "you", 0, 70),          said("sys-0", "speaker-1", 70, 180),
                         said("sys-1", "speaker-2", 180, 260), said("mic-1", "you", 262, 330),
                         said("sys-2", "speaker-1", 330, 470), said("sys-3", "speaker-2", 470, 540),
                         said("mic-2", "you", 540, 600)};
    const auto point = [](const char* id, const char* text, const char* segment) {
        return MeetingInsight{QString::fromLatin1(id), QString::fromUtf8(text), {QString::fromLatin1(segment)}};
    };
    MeetingSummary summary;
    // Each section finds its place in the recording through the segments its points cite: "scope"
    // cites mic-0 at 0 seconds, "costs" cites sys-1 at 180 and sys-2 at 330, and "hiring" cites
    // sys-3 at 470.
    summary.sections = {
        {QStringLiteral("scope"), QStringLiteral("Scope of the spring release"), {point("p1", "Two features move to June.", "mic-0")}},
        {QStringLiteral("costs"), QStringLiteral("Hosting costs and the new contract"),
         {point("p2", "Costs rise by a tenth.", "sys-1"), point("p3", "Ben checks the contract terms.", "sys-2")}},
        {QStringLiteral("hiring"), QStringLiteral("Hiring"), {point("p4", "One more designer in May.", "sys-3")}},
    };
    summary.decisions = {point("d1", "Keep the current provider", "sys-2")};
    MeetingActionItem action;
    action.id = QStringLiteral("a1");
    action.text = QStringLiteral("Send the revised budget");
    action.segmentIDs = {QStringLiteral("sys-3")};
    summary.actionItems = {action};
    // Replaces the empty summary that sampleMeeting put there for a ready meeting.
    record.summary = summary;
    // 200 seconds falls inside sys-1 (180 to 260), so the mark belongs to the "costs" section. The
    // id is random and differs between runs.
    record.bookmarks = {MeetingBookmark{QUuid::createUuid(), 200}};
    return record;
}

} // namespace

MeetingEventContext sampleEvent(ReferenceDate now)
{
    MeetingEventContext event;
    event.title = QStringLiteral("Weekly design sync");
    event.attendees = {QStringLiteral("Ada Lovelace"), QStringLiteral("Grace Hopper")};
    // Both identifiers are the same for any `now`. The "series" kind relies on this: its event
    // from a week earlier differs from this week's only in occurrenceStart.
    event.calendarItemIdentifier = QStringLiteral("work/design-sync.ics");
    event.calendarIdentifier = QStringLiteral("work");
    event.occurrenceStart = now.addingSeconds(3600);
    return event;
}

// All times derive from the `now` passed in, not from the clock. A kind that matches no block
// leaves the defaults: no meetings, nothing recording and a ready speaker model.
SampleMeetingStore::SampleMeetingStore(const QString& kind, ReferenceDate now, QObject* parent) : MeetingStore(parent)
{
    using Kind = MeetingSpeakerModelState::Kind;
    // Takes hours and accepts fractions: ago(0.3) is 1080 seconds before `now`, and ago(0.01) is
    // 36.
    const auto ago = [&](double hours) { return now.addingSeconds(-hours * 3600); };
    if (kind == QLatin1String("library") || kind == QLatin1String("offer")) {
        m_records = {
            sampleMeeting("Weekly design sync", ago(0.3), 1102, MeetingStatus::recording, true),
            sampleMeeting("Customer call with Northwind about the spring rollout and the pricing questions", ago(3),
                          2735, MeetingStatus::summarizing, true),
            sampleMeeting("1:1 Ana", ago(26), 1804, MeetingStatus::ready, true),
            sampleMeeting("Planning", ago(50), 3723, MeetingStatus::ready, false),
            sampleMeeting("Meeting", ago(75), 65, MeetingStatus::interrupted, true),
            sampleMeeting("Interview: backend engineer", ago(100), 2400, MeetingStatus::failed, true),
        };
        // Makes the first record the running one, so List::canDelete refuses it and allows the
        // others.
        m_active = m_records.front().id;
        m_elapsed = 1102;
    }
    // Has to come after the block above, because it edits the list built there; front() and index
    // 2 need those records to exist. Clearing m_active ends the recording, so the first meeting
    // can be deleted again.
    if (kind == QLatin1String("offer")) {
        m_records.front().status = MeetingStatus::recorded;
        m_active = std::nullopt;
        m_offer = MeetingDetectedCall{QStringLiteral("Jitsi Meet"), QStringLiteral("org.jitsi.jitsi-meet"), ago(0.01)};
        m_error = QStringLiteral("Finish your voice recording before starting a meeting.");
        // Index 2 is "1:1 Ana". List::saveFailure returns the message below for this id and
        // nothing for the other meetings, so reordering the list moves the failure to another one.
        m_unsavedID = m_records[2].id;
        m_saveFailure = QStringLiteral("Couldn't save meeting.json. No space left on device");
    }
    if (kind == QLatin1String("strip")) {
        m_records = {sampleMeeting("Weekly design sync", ago(0.3), 1102, MeetingStatus::recording, true)};
        m_active = m_records.front().id;
        // Recording::elapsed returns this value as it is, 1:02:03, whatever the record's start and
        // duration say.
        m_elapsed = 3723;
        m_offer = MeetingDetectedCall{QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"), ago(0.4)};
        // The two times lie 3.6 seconds before and 15 seconds after `now`, so the countdown is
        // already under way when the page appears.
        m_countdown = MeetingAutoStopCountdown{MeetingStopReason::callEnded(QStringLiteral("Zoom")), ago(0.001), now.addingSeconds(15),
                                               std::nullopt};
        m_marked = MeetingBookmark{QUuid::createUuid(), 65};
    }
    if (kind == QLatin1String("paused")) {
        m_records = {sampleMeeting("Weekly design sync", ago(0.3), 1102, MeetingStatus::recording, true)};
        // A paused recording is still the active one, so the id stays set along with m_paused.
        m_active = m_records.front().id;
        m_elapsed = 754;
        m_paused = true;
    }
    if (kind == QLatin1String("detail")) {
        // Notes with the update card and suggestions; a meeting being summarised with its stop
        // reason, error and warnings; one waiting for notes.
        MeetingRecord noted = notedMeeting(ago(26));
        MeetingRecord filed = noted;
        // The copy shares its id with `noted`, and meetings are told apart by id, so it needs a
        // new one.
        filed.id = QUuid::createUuid();
        // Besides the id, the two records differ in this revision and in the categories; `noted`
        // keeps the default revision.
        filed.notesRevision = kCurrentNotesRevision;
        filed.categories = {QStringLiteral("Northwind"), QStringLiteral("Pricing")};
        MeetingRecord processing = sampleMeeting("Customer call with Northwind", ago(3), 2735, MeetingStatus::summarizing, true);
        processing.stopReason = MeetingStopReason::callEnded(QStringLiteral("Zoom"));
        // 41:02 is 2462 seconds, which lies within the meeting's 2735.
        processing.errorMessage = QStringLiteral("The system audio could not be read after 41:02.");
        processing.warnings = {QStringLiteral("The microphone was silent for the first two minutes.")};
        MeetingRecord waiting = notedMeeting(ago(50));
        waiting.id = QUuid::createUuid();
        waiting.event.title = QStringLiteral("1:1 Ana");
        waiting.status = MeetingStatus::interrupted;
        // Drops the notes but keeps the transcript and audio. The summary must not be written
        // through after this.
        waiting.summary.reset();
        m_records = {noted, filed, processing, waiting};
        // Returned by List::categories as the known topics, independent of the records: "Hiring"
        // is on none of them, and the suggested "Spring rollout" is not in this list.
        m_topics = {QStringLiteral("Hiring"), QStringLiteral("Northwind"), QStringLiteral("Pricing")};
    }
    if (kind == QLatin1String("search")) {
        // Meetings over three weeks for the search window: two on one day, one with notes
        // and topics, one that was never summarised.
        MeetingRecord noted = notedMeeting(ago(26));
        // With `now` at noon, this meeting and the next fall at 10:00 and 06:00 of the day before,
        // which puts both under one date.
        noted.categories = {QStringLiteral("Northwind"), QStringLiteral("Pricing")};
        MeetingRecord review = notedMeeting(ago(30));
        review.id = QUuid::createUuid();
        review.event.title = QStringLiteral("Pricing review & <b>draft</b> tiers");
        review.categories = {QStringLiteral("Pricing")};
        // Creates the one default item that the index 0 accesses below depend on.
        review.summary->actionItems = {MeetingActionItem{}};
        review.summary->actionItems[0].id = QStringLiteral("a1");
        review.summary->actionItems[0].text = QStringLiteral("Send the pricing memo to Northwind");
        review.summary->actionItems[0].owner = QStringLiteral("Ana");
        review.summary->actionItems[0].dueText = QStringLiteral("Friday");
        review.summary->actionItems[0].isCompleted = true;
        MeetingRecord standup = sampleMeeting("Standup", ago(170), 540, MeetingStatus::ready, true);
        standup.event.attendees = {QStringLiteral("Jonas Berg"), QStringLiteral("Mia Chen")};
        m_records = {noted, review, standup, playbackMeeting(ago(400))};
    }
    if (kind == QLatin1String("actions")) {
        MeetingRecord record = playbackMeeting(ago(2));
        const auto item = [](const char* id, const char* text) {
            MeetingActionItem action;
            action.id = QString::fromLatin1(id);
            action.text = QString::fromUtf8(text);
            return action;
        };
        MeetingActionItem budget = item("a1", "Send the revised budget to the board");
        // An owner is given either as plain text, as here, or as a speaker id. In
        // playbackMeeting's speakers, speaker-2 is Ben and speaker-1 is Ana.
        budget.owner = QStringLiteral("Ana");
        budget.dueText = QStringLiteral("by Friday");
        budget.segmentIDs = {QStringLiteral("sys-3")};
        budget.reminderIdentifier = QStringLiteral("open");
        MeetingActionItem contract = item("a2", "Check the contract terms with the hosting provider");
        contract.ownerSpeakerID = QStringLiteral("speaker-2");
        contract.isCompleted = true;
        contract.reminderIdentifier = QStringLiteral("done");
        MeetingActionItem posting = item("a3", "Post the designer job opening");
        posting.ownerSpeakerID = QStringLiteral("speaker-1");
        posting.dueText = QStringLiteral("next week");
        posting.reminderIdentifier = QStringLiteral("gone");
        MeetingActionItem room = item("a4", "Book a room for the review");
        room.reminderIdentifier = QStringLiteral("unknown");
        MeetingActionItem coffee = item("a5", "Get coffee");
        coffee.isDismissed = true;
        // Replaces the list instead of appending, so the "a1" that playbackMeeting created does
        // not clash with the one here.
        record.summary->actionItems = {budget, contract, posting, room, coffee};
        m_records = {record};
        // The store is the parent and deletes the object; m_actions only holds a plain pointer. In
        // the other kinds the pointer stays null, and so does what reminders() returns.
        m_actions.linkedReminders = new SampleLinkedReminders(this);
    }
    if (kind == QLatin1String("transcript")) {
        // A meeting playing in its second turn, with a marked moment; one without audio or
        // transcript; one being summarised.
        MeetingRecord talk = notedMeeting(ago(5));
        talk.event.title = QStringLiteral("Spring rollout planning");
        // Replaces the turns but keeps the ids system-2 and system-3, which the summary from
        // notedMeeting still cites. The turn with a null speaker matches no entry in speakers.
        talk.transcript = {
            segment("system-1", "speaker-1", 4, 9, "Um, let's start with the rollout dates."),
            segment("system-2", "speaker-1", 9, 15, "The pilot customers, uh, want March & not April."),
            segment("microphone-1", "you", 16, 24, "March works if the the pricing page is ready."),
            segment("microphone-2", "you", 24, 31, "I'll check with Northwind tomorrow."),
            segment("system-3", nullptr, 33, 40, "Sorry, I joined late. Can you repeat the date?"),
            segment("system-4", "speaker-2", 41, 52, "We ship the pilot on the tenth of March."),
        };
        talk.bookmarks = {MeetingBookmark{QUuid::createUuid(), 27}};
        MeetingRecord silent = sampleMeeting("Notes only", ago(50), 1800, MeetingStatus::ready, false);
        MeetingRecord processing = sampleMeeting("Customer call", ago(3), 900, MeetingStatus::summarizing, true);
        m_records = {talk, silent, processing};
        m_playback.playingID = talk.id;
        // The clock and the focused segment are set separately and have to agree: 26 seconds lies
        // in microphone-2 (24 to 31), as does the mark at 27.
        m_playback.playbackClock().setTime(26);
        m_playback.playbackFocus().setSegmentID(QStringLiteral("microphone-2"));
    }
    if (kind == QLatin1String("playback")) {
        m_records = {playbackMeeting(ago(2)), sampleMeeting("Standup", ago(30), 540, MeetingStatus::ready, true),
                     sampleMeeting("Notes only", ago(50), 1800, MeetingStatus::ready, false),
                     sampleMeeting("Nothing kept", ago(70), 0, MeetingStatus::ready, false)};
        // Makes this a ready meeting without a summary, so views cannot take one for granted from
        // the status.
        m_records.back().summary.reset(); // neither audio nor notes
        m_playback.playingID = m_records.front().id;
        // 212 seconds is inside sys-1 and 12 seconds past the mark at 200. isPlaying stays false,
        // so playingID alone says whose playhead this is.
        m_playback.playbackClock().setTime(212);
    }
    if (kind == QLatin1String("event") || kind == QLatin1String("eventRecording")) {
        MeetingRecord second = sampleMeeting("Weekly design sync", ago(0.5), 1260, MeetingStatus::ready, true);
        MeetingRecord first = sampleMeeting("Weekly design sync", ago(1.5), 2710, MeetingStatus::ready, false);
        // Overwrites the whole event, including the title sampleMeeting set. Both meetings now
        // share one occurrence of the event.
        second.event = first.event = sampleEvent(now);
        m_records = {second, first};
        if (kind == QLatin1String("eventRecording")) {
            MeetingRecord running = sampleMeeting("Weekly design sync", ago(0.2), 754, MeetingStatus::recording, true);
            running.event = sampleEvent(now);
            // Goes in front to keep the newest meeting first.
            m_records.prepend(running);
            m_active = running.id;
            m_elapsed = 754;
        }
    }
    if (kind == QLatin1String("series")) {
        MeetingRecord earlier = notedMeeting(ago(7 * 24));
        // Shifts the event by the same seven days as the recording, and replaces the title and
        // attendees from notedMeeting.
        earlier.event = sampleEvent(now.addingSeconds(-7 * 86400));
        m_records = {earlier};
        m_modelState = {Kind::notInstalled, {}};
    }
    if (kind == QLatin1String("empty") || kind == QLatin1String("notInstalled"))
        m_modelState = {Kind::notInstalled, {}};
    if (kind == QLatin1String("downloading")) {
        m_modelState = {Kind::downloading, {}};
        m_downloadText = QStringLiteral("Downloading speaker model");
        m_progress = 0.42;
    }
    // Leaves m_progress unset, so modelDownloadProgress returns nothing and the size of the
    // download counts as unknown.
    if (kind == QLatin1String("downloadingUnknown"))
        m_modelState = {Kind::downloading, {}};
    if (kind == QLatin1String("failed"))
        m_modelState = MeetingSpeakerModelState::failed(QStringLiteral("The speaker model could not be downloaded. Check the network connection and try again."));
    // For "ready" this is the only change, since the model state is ready by default.
    if (kind == QLatin1String("ready") || kind == QLatin1String("downloading") || kind == QLatin1String("failed"))
        m_reason = QStringLiteral("Meeting notes need the local language model, which is not running on this computer.");
}

} // namespace korvel::gallery
