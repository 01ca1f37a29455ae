#pragma once
// The agenda's week strip: the seven days of the selected week with their texts and marks.
// Choosing another day of the week changes two rows; another week replaces the days.

#include "Core/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

struct AgendaDay {
    qint64 start = 0; // the day's start, in whole seconds since 2001
    QString weekday;  // one letter
    QString number;
    QString accessibleName;
    bool selected = false;
    bool today = false;
    bool operator==(const AgendaDay&) const = default;
};

class AgendaDaysModel : public KeyedListModel<AgendaDay, qint64> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The agenda model owns its days.")
    // The row of the selected day; -1 when the week does not hold it.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
public:
    enum Role { WeekdayRole = Qt::UserRole + 1, NumberRole, AccessibleNameRole, SelectedRole, TodayRole };

    explicit AgendaDaysModel(QObject* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    // Takes the week's days row by row.
    void setDays(std::vector<AgendaDay> days);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void selectedIndexChanged();

protected:
    qint64 keyOf(const AgendaDay& day) const override { return day.start; }

private:
    int m_selectedIndex = -1;
};

} // namespace korvel
