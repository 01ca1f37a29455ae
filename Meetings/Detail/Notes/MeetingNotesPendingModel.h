#pragma once
// What the notes tab shows before a meeting has notes (`MeetingNotesPendingModel`): a line, or
// a card that follows the local language model's availability, asked anew by `refresh()`
// (the view calls it every 3 s) and at every store change.

#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/Detail/Notes/MeetingNotesPendingRules.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <QPointer>

namespace korvel {

class MeetingNotesPendingModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingNotesAvailability* availability READ availability WRITE setAvailability NOTIFY changed)
    Q_PROPERTY(bool isCard READ isCard NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // "openSettings", "writeNotes", "tryAgain" or empty.
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY changed)
    Q_PROPERTY(bool canAct READ canAct NOTIFY changed)
public:
    using MeetingRecordView::MeetingRecordView;

    MeetingNotesAvailability* availability() const { return m_availability; }
    void setAvailability(MeetingNotesAvailability* availability);

    bool isCard() const { return content().isCard; }
    QString line() const { return content().line; }
    QString title() const { return content().title; }
    QString detail() const { return content().detail; }
    QString action() const;
    QString actionTitle() const;
    bool canAct() const;

    // Asks for the model's state again.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void act();

private:
    MeetingNotesPendingContent content() const;

    QPointer<MeetingNotesAvailability> m_availability;
    MeetingIntelligence m_state = MeetingIntelligence::unavailable;
    QString m_address;
};

} // namespace korvel
