#pragma once
// The deletion views' model (`MeetingDeletionModel`) for the store's meeting with `meetingId`:
// what may be deleted, whether a deletion runs, the dialog's title and message, the delete
// button's help and label, and the two deletions. Everything is asked of the store anew at
// every change, so an open dialog follows it.

#include "Meetings/Views/MeetingListRules.h"
#include "Meetings/Views/MeetingStoreView.h"

namespace korvel {

class MeetingDeletionModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    Q_PROPERTY(bool canDeleteRecording READ canDeleteRecording NOTIFY changed)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString buttonHelp READ buttonHelp NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
public:
    using MeetingRecordView::MeetingRecordView;


    bool canDelete() const;
    bool canDeleteRecording() const;
    bool isDeleting() const;
    QString title() const;
    QString message() const;
    QString buttonHelp() const;
    QString buttonLabel() const;

    Q_INVOKABLE void deleteMeeting();
    Q_INVOKABLE void deleteRecording();

};

} // namespace korvel
