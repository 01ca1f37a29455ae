/*
 * Keeps the month on show and turns the search model's day counts and the view's filter into the
 * rows of the grid. Choices of a day go the other way: they are written to the search model, and
 * no copy of the selected day is kept here. A change of month goes through setMonth, which stores
 * it and invalidates the view, while refreshCells rebuilds the rows from whatever month is stored
 * when it is called. The search model may be null, so every use of it is guarded.
 */
#include "Meetings/Search/Views/MeetingSearchCalendarModel.h"

#include "Core/Locale/DateFormatting.h"
#include "Meetings/Search/MeetingSearchDays.h"
#include "Meetings/Search/Views/MeetingSearchViewModel.h"

#include <QLocale>

namespace korvel {

MeetingSearchCalendarModel::MeetingSearchCalendarModel(MeetingSearchViewModel& view) : MeetingSearchViewPart(view)
{
    const QDate today = QDate::currentDate();
    // m_month is always the first day of its month; setMonth and stepDay compare whole dates and
    // depend on this.
    m_month = QDate(today.year(), today.month(), 1);
}

bool MeetingSearchCalendarModel::hasDay() const
{
    return m_view.searchModel() && m_view.searchModel()->selectedDate().has_value();
}

QString MeetingSearchCalendarModel::legendText() const
{
    return m_view.searchModel() && !m_view.searchModel()->query().isEmpty()
        ? meetingSearchViewText("Days matching your search")
        : meetingSearchViewText("Days with saved meetings");
}

QString MeetingSearchCalendarModel::monthTitle() const
{
    const QTimeZone zone = m_view.zone();
    // Twelve hours past the start of the day is well inside the first of the month, even where a
    // clock change shifts that start.
    return meetingSearchDateText(m_month.startOfDay(zone).addSecs(12 * 3600), QStringLiteral("LLLL"), zone);
}

QString MeetingSearchCalendarModel::yearText() const
{
    const QTimeZone zone = m_view.zone();
    return meetingSearchDateText(m_month.startOfDay(zone).addSecs(12 * 3600), QStringLiteral("y"), zone);
}

QStringList MeetingSearchCalendarModel::weekdaySymbols() const
{
    return meetingSearchWeekdaySymbols(QLocale());
}

void MeetingSearchCalendarModel::refreshCells()
{
    const QTimeZone timeZone = m_view.zone();
    const QDate today = m_view.now().toTimeZone(timeZone).date();
    const std::optional<QDate> selected = m_view.filter().date;
    const QMap<QDate, int> counts = m_view.searchModel() ? m_view.searchModel()->dayCounts() : QMap<QDate, int>();
    std::vector<QVariantMap> cells;
    // A cell's key is its place in the grid, blanks included: after three leading blanks, day 1 is
    // cell 3.
    for (int day : meetingSearchMonthCells(m_month, QLocale().firstDayOfWeek())) {
        const int cell = int(cells.size());
        if (day == 0) {
            cells.push_back({{QStringLiteral("cell"), cell},
                             {QStringLiteral("day"), 0},
                             {QStringLiteral("dateKey"), QString()},
                             {QStringLiteral("meetingCount"), 0},
                             {QStringLiteral("isSelected"), false},
                             {QStringLiteral("isToday"), false},
                             {QStringLiteral("accessibleName"), QString()}});
            continue;
        }
        const QDate date(m_month.year(), m_month.month(), day);
        const int count = counts.value(date, 0);
        const QString name = formatDate(ReferenceDate::fromDateTime(date.startOfDay(timeZone)), DateStyle::fullStyle,
                                        DateStyle::none, QLocale(), timeZone)
            + QStringLiteral(", ") + QString::number(count) + meetingSearchViewText(" matching meetings");
        // With no day selected, `selected` is empty and equals no date, so no cell is marked.
        cells.push_back({{QStringLiteral("cell"), cell},
                         {QStringLiteral("day"), day},
                         {QStringLiteral("dateKey"), date.toString(Qt::ISODate)},
                         {QStringLiteral("meetingCount"), count},
                         {QStringLiteral("isSelected"), selected == date},
                         {QStringLiteral("isToday"), date == today},
                         {QStringLiteral("accessibleName"), name}});
    }
    m_cells.setRows(std::move(cells));
}

void MeetingSearchCalendarModel::setMonth(const QDate& day)
{
    const QDate month(day.year(), day.month(), 1);
    // Another day of the shown month reduces to the same first day, so it does not invalidate the
    // view.
    if (month == m_month)
        return;
    m_month = month;
    m_view.invalidate();
}

void MeetingSearchCalendarModel::showChosenMonth()
{
    const MeetingSearchModel* model = m_view.searchModel();
    if (!model)
        return;
    // With neither a selected day nor a match there is no target, and the shown month stays.
    const std::optional<QDate> target = model->selectedDate()
        ? std::optional(meetingSearchDay(*model->selectedDate(), m_view.zone()))
        : meetingSearchNewestDay(m_view.matchingDates(), m_view.zone());
    if (target)
        setMonth(*target);
}

void MeetingSearchCalendarModel::stepMonth(int step)
{
    // The direction is stored before setMonth invalidates the view, so anything that reads it from
    // then on gets the new one. A step of 0 counts as forward.
    m_direction = step < 0 ? -1 : 1;
    const QDate shown = m_month;
    setMonth(m_month.addMonths(step));
    if (m_month == shown) // the direction may still have moved
        m_view.notifyParts();
}

void MeetingSearchCalendarModel::toggleDay(const QString& key)
{
    const QDate day = QDate::fromString(key, Qt::ISODate);
    MeetingSearchModel* model = m_view.searchModel();
    if (!model || !day.isValid())
        return;
    // The selected moment is compared as a day through the filter, so any time within that day
    // counts as selected. What gets stored is the start of the day in the view's zone.
    if (m_view.filter().date == day)
        model->setSelectedDate(std::nullopt);
    else
        model->setSelectedDate(day.startOfDay(m_view.zone()));
}

void MeetingSearchCalendarModel::showAllDates()
{
    if (MeetingSearchModel* model = m_view.searchModel()) {
        // The day is cleared first so that showChosenMonth goes to the newest match and not to the
        // month of the day being dropped.
        model->setSelectedDate(std::nullopt);
        showChosenMonth();
    }
}

void MeetingSearchCalendarModel::clearDay()
{
    if (MeetingSearchModel* model = m_view.searchModel())
        model->setSelectedDate(std::nullopt);
}

QString MeetingSearchCalendarModel::keyboardDay(const QString& cursor) const
{
    // An empty or malformed cursor parses to an invalid date, which this check rejects, so the
    // next candidate is tried.
    const auto inMonth = [this](const std::optional<QDate>& day) {
        return day && day->isValid() && day->year() == m_month.year() && day->month() == m_month.month();
    };
    const std::optional<QDate> candidates[] = {QDate::fromString(cursor, Qt::ISODate), m_view.filter().date,
                                               m_view.now().toTimeZone(m_view.zone()).date()};
    for (const std::optional<QDate>& day : candidates)
        if (inMonth(day))
            return day->toString(Qt::ISODate);
    return m_month.toString(Qt::ISODate);
}

QString MeetingSearchCalendarModel::stepDay(const QString& key, int days)
{
    // Adding days to an invalid date leaves it invalid, so a key that cannot be parsed comes back
    // unchanged.
    const QDate day = QDate::fromString(key, Qt::ISODate).addDays(days);
    if (!day.isValid())
        return key;
    // From 31 January, a step of 1 gives 1 February: the direction becomes 1 and February is
    // shown. A step within the month leaves the direction alone.
    if (QDate(day.year(), day.month(), 1) != m_month) {
        m_direction = days < 0 ? -1 : 1;
        setMonth(day);
    }
    return day.toString(Qt::ISODate);
}

} // namespace korvel

#include "moc_MeetingSearchCalendarModel.cpp"
