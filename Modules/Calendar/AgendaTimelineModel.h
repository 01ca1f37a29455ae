#pragma once
// The agenda's schedule for the selected day: one row per event and the "now" row between
// them. Time passing or an event edited changes rows in place; another day replaces them.

#include "Core/KeyedListModel.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

struct AgendaTimelineRow {
    QString identity; // the event's identity; empty on the now row
    bool isNow = false;
    QString time;
    QString title;
    QString detail;
    QString location;
    bool showsLine = false;
    bool first = false;
    bool last = false;
    QColor timeColor;
    QColor lineColor;
    QColor dotColor;
    QColor titleColor;
    QColor detailColor;
    bool operator==(const AgendaTimelineRow&) const = default;
};

class AgendaTimelineModel : public KeyedListModel<AgendaTimelineRow, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The agenda model owns its timeline.")
public:
    enum Role {
        IdentityRole = Qt::UserRole + 1,
        IsNowRole,
        TimeRole,
        TitleRole,
        DetailRole,
        LocationRole,
        ShowsLineRole,
        FirstRole,
        LastRole,
        TimeColorRole,
        LineColorRole,
        DotColorRole,
        TitleColorRole,
        DetailColorRole,
    };

    using KeyedListModel::KeyedListModel;


    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


protected:
    QString keyOf(const AgendaTimelineRow& row) const override { return row.identity; }
};

} // namespace korvel
