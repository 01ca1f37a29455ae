#pragma once
// The transcript tab of a shown meeting (`MeetingTranscriptModel`): one row per speaker turn
// with its speaker, mark, time and rich text, the Clean/Original switch, and the rows' actions:
// segment links, playing a passage, copying it and correcting a spelling. Rows are built as the
// list asks for them; a store change that leaves the turns as they were keeps the rows.

#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Transcript/MeetingTranscriptRules.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QQmlEngine>

#include <optional>
#include <utility>

namespace korvel {

class MeetingTranscriptModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingDetailModel* detail READ detail WRITE setDetail NOTIFY detailChanged)
    Q_PROPERTY(bool hasTranscript READ hasTranscript NOTIFY changed)
    // The empty state's line; empty while the meeting is processed.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool showsOriginal READ showsOriginal WRITE setShowsOriginal NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY changed)
    // Passages can be played: the meeting has audio and nothing records.
    Q_PROPERTY(bool canPlay READ canPlay NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The colours the rich text is written in.
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY changed)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY changed)
public:
    enum Role {
        TurnIDRole = Qt::UserRole + 1,
        HasSpeakerRole,
        SpeakerIDRole,
        SpeakerNameRole,
        SpeakerColorRole,
        MarkedRole,
        ActiveRole,
        TimeTextRole,
        PlayLabelRole,
        TextRole,
    };

    explicit MeetingTranscriptModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    MeetingDetailModel* detail() const { return m_detail; }
    void setDetail(MeetingDetailModel* detail);
    bool hasTranscript() const { return !m_source.turns.isEmpty(); }
    QString emptyText() const;
    bool showsOriginal() const;
    void setShowsOriginal(bool shows);
    QString caption() const { return meetingTranscriptCaption(showsOriginal()); }
    bool hasAudio() const;
    bool canPlay() const;
    int count() const { return int(m_source.turns.size()); }
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& accent);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& color);

    // A link clicked in a turn's text: plays its segment when it can; true when the link was
    // a segment of this meeting. No other link is opened.
    Q_INVOKABLE bool activateLink(const QString& link);
    // Plays the turn from its start.
    Q_INVOKABLE void play(int row);
    // Puts the turn's wording as shown on the clipboard, as plain text only.
    Q_INVOKABLE void copyPassage(int row);
    // The turn's words as recognised, for the spelling form.
    Q_INVOKABLE QStringList suggestions(int row) const;
    // The spelling form of the turn: opens it, saves through the store, cancels.
    Q_INVOKABLE void beginSpelling(int row);
    Q_INVOKABLE void saveSpelling(const QString& heard, const QString& term, bool remember);
    Q_INVOKABLE void cancelSpelling();
    // The row of the turn with this id; -1 without one.
    Q_INVOKABLE int rowOf(const QString& turnID) const;

    // The turn's text as the row shows it.
    QString turnText(int row) const;

signals:
    void detailChanged();
    void changed();

private:
    // What the rows are built from.
    struct Source {
        QList<MeetingTranscriptTurn> turns;
        QList<MeetingSpeaker> speakers;
        QList<MeetingBookmark> bookmarks;
        bool hasAudio = false;
        bool recording = false;
        bool showsOriginal = false;
        QString localeIdentifier;
        QColor accent;
        QColor linkColor;
        bool operator==(const Source&) const = default;
    };

    void update();
    void watchFocus();
    MeetingTranscriptPlayback playback() const;
    MeetingTurnTextStyle textStyle() const;
    const MeetingRecord* meeting() const;

    QPointer<MeetingDetailModel> m_detail;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_focusConnection;
    QColor m_accent;
    QColor m_linkColor;
    Source m_source;
    std::optional<std::pair<QString, QString>> m_active; // turn and segment ids
};

} // namespace korvel
