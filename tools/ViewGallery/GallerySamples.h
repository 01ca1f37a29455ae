#pragma once
// Sample values the gallery pages build their views from (`Samples.…` in QML).

#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Rendering/Activity/DockGlyphActivity.h"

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

    // An agenda store on a calendar folder of its own, on Wednesday 4 March 2026 at noon:
    // "today" (an all-day event, a finished, a running and a coming event), "past" (the
    // Tuesday before selected), "finished" (today after its only event), "empty",
    // "disconnected" or "denied". It lives as long as the samples.
    Q_INVOKABLE QObject* calendarStore(const QString& kind);
    // The identity of the first event of the selected day that has attendees.
    Q_INVOKABLE QString eventWithAttendeesId(QObject* store) const;

    bool dark = true;

private:
    QTemporaryDir m_folder;
    ManualClock m_clock{ReferenceDate::fromUnixSeconds(1772625600)}; // 2026-03-04 12:00 UTC
    int m_stores = 0;
    std::vector<std::unique_ptr<MemoryUserDefaults>> m_defaults;
    ManualScheduler m_scheduler{m_clock};
};

} // namespace korvel::gallery
