#pragma once
// The live transcript view's state over the store's feed: whether it shows, the header and
// message texts, the turns as a list model and whether the scroll area follows the bottom.
// Only the user's own scrolling (content height changed by less than 0.5 pt) stops or
// resumes following.

#include "Meetings/LiveTranscript/MeetingLiveTranscriptFeed.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptTurns.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingLiveTranscriptTurnModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { TurnIdRole = Qt::UserRole + 1, SpeakerRole, IsYouRole, TextRole, VolatileTextRole };
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Replaces the turns, keeping the rows whose turn stays: old turns leave at the front,
    // changed turns update in place and new ones arrive at the end.
    void setTurns(std::vector<MeetingLiveTranscriptTurn> turns);
    const std::vector<MeetingLiveTranscriptTurn>& turns() const { return m_turns; }

private:
    std::vector<MeetingLiveTranscriptTurn> m_turns;
};

class MeetingLiveTranscriptPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingLiveTranscriptFeed* feed READ feed WRITE setFeed NOTIFY feedChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY statusChanged)
    Q_PROPERTY(QString headerStatus READ headerStatus NOTIFY statusChanged)
    Q_PROPERTY(QString message READ message NOTIFY statusChanged)
    Q_PROPERTY(QAbstractItemModel* turns READ turns CONSTANT)
    Q_PROPERTY(bool hasTurns READ hasTurns NOTIFY turnsChanged)
    // Changes whenever the last turn changes (its id, text or volatile text).
    Q_PROPERTY(QString lastTurnKey READ lastTurnKey NOTIFY turnsChanged)
    Q_PROPERTY(bool isFollowing READ isFollowing NOTIFY isFollowingChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString latestLabel READ latestLabel CONSTANT)
    Q_PROPERTY(QString latestAccessibleName READ latestAccessibleName CONSTANT)
public:
    static constexpr int kTurnLimit = 30;
    static constexpr double kMinimumAreaHeight = 16;
    static constexpr double kMaximumAreaHeight = 112;
    static constexpr double kFadeHeight = 12;
    static constexpr double kBottomTolerance = 14;  // pt above the end that still count as the bottom
    static constexpr double kOwnScrollChange = 0.5; // content changes below this are the user's scrolling

    explicit MeetingLiveTranscriptPresenter(QObject* parent = nullptr);

    MeetingLiveTranscriptFeed* feed() const { return m_feed; }
    void setFeed(MeetingLiveTranscriptFeed* feed);
    bool shown() const;
    QString headerStatus() const;
    QString message() const;
    QAbstractItemModel* turns() { return &m_turns; }
    bool hasTurns() const { return !m_turns.turns().empty(); }
    QString lastTurnKey() const;
    bool isFollowing() const { return m_isFollowing; }
    QString title() const;
    QString help() const;
    QString latestLabel() const;
    QString latestAccessibleName() const;

    // The scroll geometry changed: the bottom of the visible rectangle and the content height.
    Q_INVOKABLE void scrolled(double visibleBottom, double contentHeight);
    // Follows the bottom again (the view came on screen, or "Latest" was pressed).
    Q_INVOKABLE void followAgain();
    // The scroll area's height for the content's: 16…112 pt.
    Q_INVOKABLE double areaHeight(double contentHeight) const;
    // The top fade: 12 pt when the content exceeds the area and transparency is not reduced.
    Q_INVOKABLE double fadeHeight(double contentHeight, bool reducesTransparency) const;
    // A turn's words as rich text, the volatile words in `volatileColor`.
    Q_INVOKABLE QString wordsMarkup(const QString& text, const QString& volatileText, const QColor& volatileColor) const;

signals:
    void feedChanged();
    void statusChanged();
    void turnsChanged();
    void isFollowingChanged();

private:
    MeetingLiveTranscriptStatus status() const;
    void updateTurns();
    void setFollowing(bool following);

    QPointer<MeetingLiveTranscriptFeed> m_feed;
    MeetingLiveTranscriptTurnModel m_turns;
    bool m_isFollowing = true;
    double m_contentHeight = 0;
};

} // namespace korvel
