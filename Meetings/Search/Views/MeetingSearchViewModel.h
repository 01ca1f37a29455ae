#pragma once
// The state and reactions of the meeting search window's content (`MeetingSearchView`): the
// calendar's month, the open hit, the folded meeting groups and the measured size, and
// everything the header, search field, scope row, sidebar, menus, calendar and timeline
// show, read from the search model, the meeting store and the question in progress. It
// follows the model and the store: a requested hit opens, the month follows the matches,
// an empty query drops the answer, deleted meetings leave the timeline and the sheet, and
// any filter change unfolds every group and scrolls the timeline to its top.

#include "Meetings/Search/MeetingSearchModel.h"
#include "Meetings/Search/Views/MeetingSearchCalendarCellsModel.h"
#include "Meetings/Search/Views/MeetingSearchDetailModel.h"
#include "Meetings/Search/Views/MeetingSearchResultsModel.h"
#include "Meetings/Search/Views/MeetingSearchScopesModel.h"
#include "Meetings/Search/Views/MeetingSearchViewRules.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvel {

class MeetingAskModel;
class MeetingStore;

class MeetingSearchViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ modelObject WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QObject* store READ storeObject WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QObject* ask READ askObject WRITE setAsk NOTIFY askChanged)
    Q_PROPERTY(QColor accent MEMBER m_accent NOTIFY changed)

    // The measured content size and what follows from it.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY layoutChanged)
    Q_PROPERTY(double detailHeight READ detailHeight NOTIFY layoutChanged)

    // Search field, counts and the error row.
    Q_PROPERTY(bool showsSearchProgress READ showsSearchProgress NOTIFY changed)
    Q_PROPERTY(bool showsAsk READ showsAsk NOTIFY changed)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY changed)
    Q_PROPERTY(int meetingCount READ meetingCount NOTIFY changed)
    Q_PROPERTY(int totalHitCount READ totalHitCount NOTIFY changed)
    Q_PROPERTY(QString meetingCountText READ meetingCountText NOTIFY changed)
    Q_PROPERTY(QString hitCountText READ hitCountText NOTIFY changed)
    Q_PROPERTY(bool showsHitCount READ showsHitCount NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)

    // Scope segments: one map per scope {name, title, symbol}; the selected one's index.
    Q_PROPERTY(korvel::MeetingSearchScopesModel* scopes READ scopes CONSTANT)
    Q_PROPERTY(int scopeIndex READ scopeIndex NOTIFY changed)

    // Topic and person menus: the label, whether one is chosen, enabled, help, and the
    // options with the "no selection" text first.
    Q_PROPERTY(QString topicLabel READ topicLabel NOTIFY changed)
    Q_PROPERTY(bool hasTopic READ hasTopic NOTIFY changed)
    Q_PROPERTY(bool topicEnabled READ topicEnabled NOTIFY changed)
    Q_PROPERTY(QString topicHelp READ topicHelp NOTIFY changed)
    Q_PROPERTY(QStringList topicOptions READ topicOptions NOTIFY changed)
    Q_PROPERTY(QString personLabel READ personLabel NOTIFY changed)
    Q_PROPERTY(bool hasPerson READ hasPerson NOTIFY changed)
    Q_PROPERTY(bool personEnabled READ personEnabled NOTIFY changed)
    Q_PROPERTY(QString personHelp READ personHelp NOTIFY changed)
    Q_PROPERTY(QStringList personOptions READ personOptions NOTIFY changed)

    // Sidebar and calendar.
    Q_PROPERTY(bool hasDay READ hasDay NOTIFY changed)
    Q_PROPERTY(QString legendText READ legendText NOTIFY changed)
    Q_PROPERTY(QString monthKey READ monthKey NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QString yearText READ yearText NOTIFY changed)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY changed)
    // The month's 42 cells, changed in place on every `changed`.
    Q_PROPERTY(korvel::MeetingSearchCalendarCellsModel* calendarCells READ calendarCells CONSTANT)
    // The last month step, -1 or 1.
    Q_PROPERTY(int direction READ direction NOTIFY changed)

    // Timeline.
    Q_PROPERTY(QString timelineTitle READ timelineTitle NOTIFY changed)
    Q_PROPERTY(bool showsCollapseAll READ showsCollapseAll NOTIFY changed)
    Q_PROPERTY(bool allMeetingsCollapsed READ allMeetingsCollapsed NOTIFY changed)
    Q_PROPERTY(QString dayFilterText READ dayFilterText NOTIFY changed)
    // "answer" (the card alone), "list" or "empty".
    Q_PROPERTY(QString contentMode READ contentMode NOTIFY changed)
    Q_PROPERTY(bool showsAnswer READ showsAnswer NOTIFY changed)
    // The days with matches, each with its meetings and their matching items.
    Q_PROPERTY(MeetingSearchDaysModel* days READ days CONSTANT)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY changed)
    Q_PROPERTY(bool showsShowAll READ showsShowAll NOTIFY changed)

    // The open hit's detail; `hasSelection` presents the sheet.
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedHitId READ selectedHitId NOTIFY selectionChanged)
    Q_PROPERTY(MeetingSearchDetailModel* detail READ detail CONSTANT)

public:
    explicit MeetingSearchViewModel(QObject* parent = nullptr);
    ~MeetingSearchViewModel() override;

    QObject* modelObject() const { return m_model; }
    void setModel(QObject* model);
    QObject* storeObject() const;
    void setStore(QObject* store);
    QObject* askObject() const;
    void setAsk(QObject* ask);
    // The present moment, for today's ring and the first month; the system clock by default.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    bool compact() const { return meetingSearchIsCompact(m_height); }
    double sidebarWidth() const { return meetingSearchSidebarWidth(m_width); }
    double detailHeight() const { return meetingSearchDetailHeight(m_height); }

    bool showsSearchProgress() const;
    bool showsAsk() const;
    bool showsClear() const;
    int meetingCount() const;
    int totalHitCount() const;
    QString meetingCountText() const;
    QString hitCountText() const;
    bool showsHitCount() const;
    QString errorMessage() const;
    MeetingSearchScopesModel* scopes() { return &m_scopes; }
    int scopeIndex() const;

    QString topicLabel() const;
    bool hasTopic() const;
    bool topicEnabled() const;
    QString topicHelp() const;
    QStringList topicOptions() const;
    QString personLabel() const;
    bool hasPerson() const;
    bool personEnabled() const;
    QString personHelp() const;
    QStringList personOptions() const;

    bool hasDay() const;
    QString legendText() const;
    const QDate& month() const { return m_month; }
    QString monthKey() const { return m_month.toString(Qt::ISODate); }
    QString monthTitle() const;
    QString yearText() const;
    QStringList weekdaySymbols() const;
    MeetingSearchCalendarCellsModel* calendarCells() { return &m_calendarCells; }
    int direction() const { return m_direction; }

    QString timelineTitle() const;
    bool showsCollapseAll() const;
    bool allMeetingsCollapsed() const;
    QString dayFilterText() const;
    QString contentMode() const;
    bool showsAnswer() const;
    MeetingSearchDaysModel* days() { return &m_days; }
    QString footerText() const;
    QString emptySymbol() const { return emptyState().symbol; }
    QString emptyTitle() const { return emptyState().title; }
    QString emptySubtitle() const { return emptyState().subtitle; }
    bool showsShowAll() const { return emptyState().showsShowAll; }

    bool hasSelection() const { return m_selectedHit.has_value(); }
    QString selectedHitId() const { return m_selectedHit ? m_selectedHit->id : QString(); }
    const std::optional<MeetingSearchHit>& selectedHit() const { return m_selectedHit; }
    MeetingSearchDetailModel* detail() { return &m_detail; }
    const QSet<QUuid>& collapsedMeetings() const { return m_collapsed; }

    // Return in the field: asks when the query looks like a question, else nothing.
    Q_INVOKABLE void submit();
    // The Ask button: asks whatever the query is.
    Q_INVOKABLE void askNow();
    // Empties the query and asks for the field's focus.
    Q_INVOKABLE void clearQuery();
    Q_INVOKABLE void dismissError();
    Q_INVOKABLE void chooseScope(int index);
    // An arrow key on the scope segments; the new index.
    Q_INVOKABLE int moveScope(int step);
    // Option `index` of a menu, 0 for none.
    Q_INVOKABLE void chooseTopic(int index);
    Q_INVOKABLE void choosePerson(int index);
    Q_INVOKABLE void stepMonth(int step);
    // The day cell with this key ("yyyy-MM-dd"): selects it, or clears it when selected.
    Q_INVOKABLE void toggleDay(const QString& key);
    Q_INVOKABLE void showAllDates();
    Q_INVOKABLE void clearDay();
    Q_INVOKABLE void toggleCollapsed(const QString& meetingId);
    Q_INVOKABLE void toggleAllCollapsed();
    // Resets query, topic, person, day and scope, and asks for the field's focus.
    Q_INVOKABLE void showAllMeetings();
    // Opens a hit of the response by its id.
    Q_INVOKABLE void openHit(const QString& hitId);
    // Opens source `index` of the answer, moving the calendar to its meeting.
    Q_INVOKABLE void openSource(int index);
    // The sheet went away: stops this meeting's playback when it is the one loaded.
    Q_INVOKABLE void closeDetail();
    // The view is shown: the field takes focus and the month goes to the selected day, else
    // the newest match; a hit requested before is taken.
    Q_INVOKABLE void shown();

    void open(const MeetingSearchHit& hit);

signals:
    void modelChanged();
    void storeChanged();
    void askChanged();
    void changed();
    void layoutChanged();
    void selectionChanged();
    void focusSearchRequested();
    void scrollToTopRequested();

private:
    MeetingSearchModel* searchModel() const { return m_model; }
    // The meetings a question listed by its words while the typed text matches nothing; the
    // count shows them then.
    std::optional<int> meetingsFoundByAsking() const;
    MeetingSearchFilter filter() const;
    MeetingSearchEmptyState emptyState() const;
    QList<QDateTime> matchingDates() const;
    QDateTime now() const;
    QTimeZone zone() const;
    QList<MeetingRecord> records() const;
    bool hasRecord(const QUuid& id) const;
    void invalidate();
    void publishDays();
    void takeRequestedHit();
    void followMatches();
    void filterMayHaveChanged();
    void followRecords();
    void setSelectedHit(std::optional<MeetingSearchHit> hit);
    void setMonth(const QDate& day);
    void refreshCalendarCells();

    QPointer<MeetingSearchModel> m_model;
    QPointer<MeetingStore> m_store;
    QPointer<MeetingAskModel> m_ask;
    QList<QMetaObject::Connection> m_modelConnections;
    QList<QMetaObject::Connection> m_storeConnections;
    QList<QMetaObject::Connection> m_askConnections;
    std::function<QDateTime()> m_now;
    QColor m_accent;

    double m_width = 0;
    double m_height = 640;
    QDate m_month;
    int m_direction = 1;
    std::optional<MeetingSearchHit> m_selectedHit;
    QSet<QUuid> m_collapsed;
    MeetingSearchFilter m_lastFilter;
    QSet<QUuid> m_lastMatching;
    QList<QUuid> m_lastRecordIDs;
    MeetingSearchDetailModel m_detail;
    MeetingSearchDaysModel m_days;
    MeetingSearchScopesModel m_scopes{this};
    MeetingSearchCalendarCellsModel m_calendarCells{this};
};

} // namespace korvel
