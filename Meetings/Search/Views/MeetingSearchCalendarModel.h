#pragma once
// The search window's calendar column (`viewModel.calendar`): the shown month and its 42
// cells, the last step's direction, whether a day is chosen, and the legend.

#include "Meetings/Search/Views/MeetingSearchCalendarCellsModel.h"
#include "Meetings/Search/Views/MeetingSearchViewPart.h"

#include <QDate>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingSearchCalendarModel : public MeetingSearchViewPart {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view's model owns its calendar")

    Q_PROPERTY(bool hasDay READ hasDay NOTIFY hasDayChanged)
    Q_PROPERTY(QString legendText READ legendText NOTIFY legendTextChanged)
    Q_PROPERTY(QString monthKey READ monthKey NOTIFY monthChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(QString yearText READ yearText NOTIFY monthChanged)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY weekdaySymbolsChanged)
    // The month's 42 cells, changed in place whenever an input changed.
    Q_PROPERTY(korvel::MeetingSearchCalendarCellsModel* calendarCells READ calendarCells CONSTANT)
    // The last month step, -1 or 1.
    Q_PROPERTY(int direction READ direction NOTIFY directionChanged)

public:
    explicit MeetingSearchCalendarModel(MeetingSearchViewModel& view);

    bool hasDay() const;
    QString legendText() const;
    const QDate& month() const { return m_month; }
    QString monthKey() const { return m_month.toString(Qt::ISODate); }
    QString monthTitle() const;
    QString yearText() const;
    QStringList weekdaySymbols() const;
    MeetingSearchCalendarCellsModel* calendarCells() { return &m_cells; }
    int direction() const { return m_direction; }

    // Shows the month of `day`; the window follows when it is another month.
    void setMonth(const QDate& day);
    // Shows the selected day's month, else the newest match's.
    void showChosenMonth();
    void refreshCells();

    Q_INVOKABLE void stepMonth(int step);
    // The day cell with this key ("yyyy-MM-dd"): selects it, or clears it when selected.
    Q_INVOKABLE void toggleDay(const QString& key);
    Q_INVOKABLE void showAllDates();
    Q_INVOKABLE void clearDay();
    // The day of the shown month that Tab reaches ("yyyy-MM-dd"): `cursor` when it lies in the
    // month, else the selected day when it does, else today when it does, else the first.
    Q_INVOKABLE QString keyboardDay(const QString& cursor) const;
    // The day `days` on from `key`, whose month shows when it is another.
    Q_INVOKABLE QString stepDay(const QString& key, int days);

signals:
    void hasDayChanged();
    void legendTextChanged();
    void monthChanged();
    void weekdaySymbolsChanged();
    void directionChanged();

private:
    QDate m_month;
    int m_direction = 1;
    MeetingSearchCalendarCellsModel m_cells{this};
};

} // namespace korvel
