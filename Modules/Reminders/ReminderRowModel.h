#pragma once
// The reminders list's rows, in the store's order, with the texts each row shows; changed
// row by row as reminders arrive, change, are completed or leave the chosen list.

#include "Core/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

struct ReminderRow {
    QString id; // the reminder's calendar item identifier
    QString title;
    QString listTitle; // empty unless all lists show
    bool canComplete = false;
    QString completeLabel;
    QString openLabel;
    QString dueText; // empty without a due date
    bool overdue = false;
    bool operator==(const ReminderRow&) const = default;
};

class ReminderRowModel : public KeyedListModel<ReminderRow, QString> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reminders view model owns its rows.")
public:
    enum Role {
        ReminderIdRole = Qt::UserRole + 1,
        TitleRole,
        ListTitleRole,
        CanCompleteRole,
        CompleteLabelRole,
        OpenLabelRole,
        DueTextRole,
        OverdueRole,
    };

    using KeyedListModel::KeyedListModel;


    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


protected:
    QString keyOf(const ReminderRow& row) const override { return row.id; }
};

} // namespace korvel
