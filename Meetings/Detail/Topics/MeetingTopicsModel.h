#pragma once
// The topics block of the notes tab: one card per note section with points, tied to the
// meeting's chapters. The open cards are the detail view state's `toggledTopics`; the card
// under the playhead follows the store's playback focus.

#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Topics/MeetingTopicCardsModel.h"

#include <QPointer>

namespace korvel {

class MeetingTopicsModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingDetailModel* detail READ detail WRITE setDetail NOTIFY detailChanged)
    // One card per section with points, changed row by row on every `cardsChanged`.
    Q_PROPERTY(korvel::MeetingTopicCardsModel* cards READ cards CONSTANT)
    // "Collapse all", "Expand all", or empty below two cards.
    Q_PROPERTY(QString toggleAllTitle READ toggleAllTitle NOTIFY cardsChanged)
public:
    explicit MeetingTopicsModel(QObject* parent = nullptr);

    MeetingDetailModel* detail() const { return m_detail; }
    void setDetail(MeetingDetailModel* detail);
    MeetingTopicCardsModel* cards() { return &m_cards; }
    QString toggleAllTitle() const;

    Q_INVOKABLE void toggle(const QString& sectionID);
    Q_INVOKABLE void toggleAll();

signals:
    void detailChanged();
    void cardsChanged();

private:
    QList<MeetingNoteSection> sections() const;
    QSet<QString> toggled() const;
    void watch();
    void refreshCards();

    QPointer<MeetingDetailModel> m_detail;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_detailConnection;
    MeetingTopicCardsModel m_cards{this};
};

} // namespace korvel
