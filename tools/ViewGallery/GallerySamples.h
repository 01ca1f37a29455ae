#pragma once
// Sample values the gallery pages build their views from (`Samples.…` in QML).

#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Rendering/Design/Glyphs/DockGlyphActivity.h"

#include <QObject>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <vector>

namespace korvel::gallery {

class GallerySamples : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
public:
    explicit GallerySamples(bool isDark, QObject* parent = nullptr) : QObject(parent), dark(isDark) {}

    Q_INVOKABLE QVariant calendar(int seconds, double progress, bool isPage) const;
    Q_INVOKABLE QVariant recording(int elapsed, bool isPaused) const;
    Q_INVOKABLE QVariant stopCountdown(int seconds) const;
    Q_INVOKABLE QVariant callDetected(const QString& appName) const;
    Q_INVOKABLE QVariant media(bool isPlaying, int elapsed) const;
    Q_INVOKABLE QVariant badge(int count) const;
    Q_INVOKABLE QVariant idle() const;
    // A calculator store that has been given `keys` (separated by spaces); the samples own it.
    Q_INVOKABLE QObject* calculatorStore(const QString& keys);
    // A notes store on a file of its own: "empty", "library" (four notes), "unsaved" (the same
    // after a save that failed) or "unreadable" (a document it cannot open).
    Q_INVOKABLE QObject* notesStore(const QString& kind);
    // The id of the store's newest note.
    Q_INVOKABLE QString newestNoteId(QObject* store) const;
    // A clipboard history store in a temporary folder: with a text, link, file and image
    // entry (the link a favourite), or empty. It lives as long as the samples.
    Q_INVOKABLE QObject* clipboardStore(bool withEntries);
    // A settings controller over preferences kept in memory, with the sound switched on.
    Q_INVOKABLE QObject* settingsController();
    // A settings controller over the module catalogue with the notes in front, the calculator
    // on and the media module given a colour of its own; `monochrome` picks that icon style.
    Q_INVOKABLE QObject* korvletsSettings(bool monochrome);
    // Two connected displays, the built-in panel with a rail and a long-named one without.
    Q_INVOKABLE QObject* displaySettings();
    // The application language with no override stored.
    Q_INVOKABLE QObject* appLanguage();
    // An update controller for the About page: "noFeed" (this build's updater, which cannot
    // start), "checked" (checks can start, last checked at the samples' noon, both switches on)
    // or "waiting" (an install held back by a busy recorder).
    Q_INVOKABLE QObject* updateController(const QString& kind);
    // A now-playing store fed one report: "artwork" (playing, with a cover), "paused" (no
    // cover, artist or source, and a spectrum that failed to start), "waiting" (nothing
    // plays) or "untitled" (something plays without a title). It lives as long as the samples.
    Q_INVOKABLE QObject* mediaStore(const QString& kind);
    // A file tray on a data folder of its own: "empty", "files" (a document, a picture, a
    // folder and a file deleted since) or "unsaved" (one file, after a save that failed).
    Q_INVOKABLE QObject* fileTrayStore(const QString& kind);
    // The id of the tray's entry at `index`.
    Q_INVOKABLE QString fileTrayId(QObject* store, int index) const;
    // An ask model showing "answering", "answered" (three sources), "unanswered" or "off" (a
    // failure the settings mend) for a sample question. It lives as long as the samples.
    Q_INVOKABLE QObject* askModel(const QString& kind);
    // A meeting store with fixed sample state (see SampleMeetingStore for the kinds).
    Q_INVOKABLE QObject* meetingStore(const QString& kind);
    // A meeting search model over the store's records with `query` typed; its first results
    // arrive a moment after it is made.
    Q_INVOKABLE QObject* searchModel(QObject* store, const QString& query);
    // The id of the meeting store's record at `index`.
    Q_INVOKABLE QString meetingIdAt(QObject* store, int index) const;
    // A reminder review sheet's model for an action of a sample meeting: "connected" (two lists,
    // a draft with a due date, the rail option offered), "noList" (a folder without lists) or
    // "disconnected". It lives as long as the samples.
    Q_INVOKABLE QObject* meetingReminderReview(const QString& kind);
    // The reminders module's view model over a folder with one list of two to-dos, its new reminder's
    // composer open with `composerTitle` typed. It lives as long as the samples.
    Q_INVOKABLE QObject* remindersView(const QString& composerTitle);
    // A brief of a previous meeting, taken relative to the time of rendering: "full" (points
    // and open actions, yesterday), "actions" (two open actions, no points, last week) or
    // "transcript" (neither, three days ago).
    Q_INVOKABLE QVariant meetingBrief(const QString& kind) const;
    // The sample calendar event of the meeting stores (see SampleMeetingStore), as a MeetingEventContext.
    Q_INVOKABLE QVariant meetingEvent() const;
    // Recording preferences kept in memory: "off" (automatic recording off), "on" (on), "override"
    // (on, with the sample event's occurrence switched off), "learned" (off, with three learned
    // spellings stored). They live as long as the samples.
    Q_INVOKABLE QObject* recordingPreferences(const QString& kind);
    // The language-model row's model, its state fixed: "available", "notEnabled", "modelNotReady"
    // or "unavailable".
    Q_INVOKABLE QObject* meetingIntelligence(const QString& state);
    // A scheduled-recording controller reporting `message` (none when empty).
    Q_INVOKABLE QObject* meetingScheduler(const QString& message);
    // A voice recorder store over three clips (one with timed passages, one with plain text,
    // one without a transcript), or none; no microphone, player or speech model.
    Q_INVOKABLE QObject* recorderStore(bool withClips);

    // An agenda store on a calendar folder of its own, on Wednesday 4 March 2026 at noon:
    // "today" (an all-day event, a finished, a running and a coming event), "past" (the
    // Tuesday before selected), "finished" (today after its only event), "empty",
    // "disconnected" or "denied". It lives as long as the samples.
    Q_INVOKABLE QObject* calendarStore(const QString& kind);
    // The identity of the first event of the selected day that has attendees.
    Q_INVOKABLE QString eventWithAttendeesId(QObject* store) const;

    // A settings controller over the eight catalogue rows in a changed order, with the
    // reminders peeking while active, the pin haptic off, a 2.5 s playback delay and en-US
    // among the languages. It lives as long as the samples.
    Q_INVOKABLE QObject* settingsPagesController();
    // A launch-at-login controller over a scripted service: "on", "approval" (the item
    // awaits approval) or "failed" (after a registration that failed).
    Q_INVOKABLE QObject* loginItem(const QString& kind);
    // The speech-model status in the state named `kind` ("ready", "downloadRequired",
    // "downloading", "failed", "checking", "unavailable").
    Q_INVOKABLE QObject* speechModelStatus(const QString& kind);
    // A live transcript feed: "conversation" (three turns, the last still being heard), "long"
    // (more turns than the area holds), "paused" (turns while paused), "waiting" (no turns
    // yet while the speech language downloads) or "unavailable". It lives as long as the samples.
    Q_INVOKABLE QObject* liveTranscriptFeed(const QString& kind);

    // The welcome guide on `step` (0 to 3) with the calendar in the state named `calendar`
    // ("disconnected", "connecting", "connected", "denied", "failed") and the language model
    // off or on; the notes first, the calculator on, the files off, the media in pink.
    Q_INVOKABLE QObject* onboardingGuide(int step, const QString& calendar, bool modelOff);
    // The first `count` modules of the catalogue as the welcome guide's cards.
    Q_INVOKABLE QObject* onboardingCards(int count);

    bool dark = true;

private:
    QTemporaryDir m_folder;
    ManualClock m_clock{ReferenceDate::fromUnixSeconds(1772625600)}; // 2026-03-04 12:00 UTC
    int m_stores = 0;
    std::vector<std::unique_ptr<MemoryUserDefaults>> m_defaults;
    ManualScheduler m_scheduler{m_clock};
};

} // namespace korvel::gallery
