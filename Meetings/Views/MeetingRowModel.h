#pragma once
// One library row's model (`MeetingRowModel`): title, detail, status and save-failure lines,
// icon tile, chevron and the open button's accessibility label of the store's meeting with
// `meetingId`.

#include "Meetings/Views/MeetingListRules.h"
#include "Meetings/Views/MeetingStoreView.h"

namespace korvel {

class MeetingRowModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setExpanded NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString saveFailureText READ saveFailureText NOTIFY changed)
    Q_PROPERTY(QString tileSymbol READ tileSymbol NOTIFY changed)
    Q_PROPERTY(QString tileTone READ tileTone NOTIFY changed)
    Q_PROPERTY(QString chevronSymbol READ chevronSymbol NOTIFY changed)
    Q_PROPERTY(QString openLabel READ openLabel NOTIFY changed)
public:
    using MeetingRecordView::MeetingRecordView;

    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);

    QString title() const;
    QString detailText() const;
    // Empty when the row shows no status line.
    QString statusText() const;
    // Empty while the meeting's changes are on disk.
    QString saveFailureText() const;
    QString tileSymbol() const;
    QString tileTone() const;
    QString chevronSymbol() const { return meetingRowChevron(m_isExpanded); }
    QString openLabel() const { return meetingRowOpenLabel(title(), m_isExpanded); }

private:
    MeetingSymbol tile() const;

    bool m_isExpanded = false;
};

} // namespace korvel
