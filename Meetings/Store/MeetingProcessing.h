#pragma once
// The analysis of saved meetings as the views drive it: the queue, notes written again,
// topic suggestions, and the speech and speaker models it needs.

#include "Meetings/Model/MeetingNoteTemplate.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Model/MeetingSpeakerModelState.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

class MeetingProcessing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Analysis language: "auto" (the current locale) or a locale identifier.
    virtual void configure(const QString& language) = 0;
    // The analysis language in use: the configured one, "auto" resolved to the user's locale.
    virtual QString localeIdentifier() const = 0;

    // Queues a meeting without notes for processing.
    virtual void process(const QUuid& id) = 0;
    // Takes the meeting out of the queue, or stops its running analysis.
    virtual void cancelProcessing(const QUuid& id) = 0;
    // Whether the record's notes can be written again now.
    virtual bool canRegenerateNotes(const MeetingRecord& record) const = 0;
    // Sets the notes aside and queues the meeting for new ones, in `noteTemplate` when given.
    virtual void regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate) = 0;
    // Marks the meeting's notes as current.
    virtual void keepEarlierNotes(const QUuid& meetingID) = 0;
    // Asks for topic suggestions of a ready meeting that has none yet.
    virtual void suggestTopicsIfNeeded(const QUuid& meetingID) = 0;

    // The speech and speaker models meeting analysis needs.
    virtual const MeetingSpeakerModelState& speakerModelState() const = 0;
    // The status line of a model download; empty when none runs.
    virtual QString modelDownloadText() const = 0;
    // The download fraction 0…1; nullopt while none is known.
    virtual std::optional<double> modelDownloadProgress() const = 0;
    // Why meeting notes cannot be written with the local language model; nullopt when they can.
    virtual const std::optional<QString>& summaryUnavailableReason() const = 0;
    // Installs the speech assets and the speaker model.
    virtual void downloadSpeakerModel() = 0;

signals:
    void speakerModelStateChanged();
    void modelDownloadTextChanged();
    void modelDownloadProgressChanged();
    void summaryUnavailableReasonChanged();
};

} // namespace korvel
