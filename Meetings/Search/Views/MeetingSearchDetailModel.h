#pragma once
// The result detail of the meeting search window (`MeetingSearchDetail`) for one hit: the
// meeting's title and start, the match card's caption and text, the play button, and
// whether the meeting is gone, records now, or opens on its transcript. The meeting is
// looked up in the store at every change, so the pane follows edits and deletion.

#include "Meetings/Search/MeetingSearchHit.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvel {

class MeetingStore;
struct MeetingRecord;

class MeetingSearchDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view's model owns the detail")
    Q_PROPERTY(MeetingStore* store READ store NOTIFY changed)
    Q_MOC_INCLUDE("Meetings/Store/MeetingStore.h")
    Q_PROPERTY(QString meetingId READ meetingId NOTIFY changed)
    // The store still holds the meeting.
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool showsMatchCard READ showsMatchCard NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString captionSymbol READ captionSymbol NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool showsPlay READ showsPlay NOTIFY changed)
    Q_PROPERTY(bool playEnabled READ playEnabled NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    // The meeting records now: the recording controls replace the detail view.
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    Q_PROPERTY(bool showsTranscript READ showsTranscript NOTIFY changed)
public:
    explicit MeetingSearchDetailModel(QObject* parent = nullptr);

    void setStore(MeetingStore* store);
    MeetingStore* store() const;
    void setHit(const std::optional<MeetingSearchHit>& hit, const QString& query);
    const std::optional<MeetingSearchHit>& hit() const { return m_hit; }

    QString meetingId() const;
    bool exists() const { return meeting() != nullptr; }
    QString title() const;
    QString dateText() const;
    QString errorMessage() const;
    bool showsMatchCard() const;
    QString caption() const;
    QString captionSymbol() const;
    QString text() const;
    QString query() const { return m_query; }
    bool showsPlay() const;
    bool playEnabled() const;
    QString playLabel() const;
    bool isRecording() const;
    bool showsTranscript() const;

    // Plays the meeting from the hit's time.
    Q_INVOKABLE void play();
    // The pane went away: stops playback when the hit's meeting is the one loaded.
    Q_INVOKABLE void closed();

signals:
    void changed();

private:
    const MeetingRecord* meeting() const;

    QPointer<MeetingStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    std::optional<MeetingSearchHit> m_hit;
    QString m_query;
};

} // namespace korvel
