#pragma once
// The export dialog's model (`MeetingNotesExportModel`) for the store's meeting with
// `meetingId`: the file it proposes and the hand-over of the file the user chose.

#include "Meetings/Library/MeetingStoreView.h"

#include <QUrl>

namespace korvel {

class MeetingNotesExportModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl proposedFile READ proposedFile NOTIFY changed)
public:
    using MeetingRecordView::MeetingRecordView;

    // The meeting's title as a Markdown file name, in the user's documents folder.
    QUrl proposedFile() const;
    // Writes the notes to a chosen local file; the store reports a failure.
    Q_INVOKABLE void exportTo(const QUrl& file);
};

} // namespace korvel
