#pragma once
// The state and reactions of the meeting search window's content (`MeetingSearchView`): the
// measured size and what follows from it, and one part per piece of the window, each read
// from the search model, the meeting store and the question in progress: `filters` (the
// field, counts, error, scopes and menus), `calendar` (the month column), `timeline` (the
// results), `selection` (the open hit) and `question` (asking and the answer). It follows
// the model and the store: a requested hit opens, the month follows the matches, an empty
// query drops the answer, deleted meetings leave the timeline and the sheet, and any filter
// change unfolds every group and scrolls the timeline to its top. After any input changed,
// each part notifies only those of its properties whose values moved.

#include "Meetings/Search/MeetingSearchModel.h"
#include "Meetings/Search/Views/MeetingSearchCalendarModel.h"
#include "Meetings/Search/Views/MeetingSearchFiltersModel.h"
#include "Meetings/Search/Views/MeetingSearchQuestionModel.h"
#include "Meetings/Search/Views/MeetingSearchSelectionModel.h"
#include "Meetings/Search/Views/MeetingSearchTimelineModel.h"
#include "Meetings/Search/Views/MeetingSearchViewRules.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace korvel {

class MeetingAskModel;
class MeetingStore;

class MeetingSearchViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingSearchModel* model READ searchModel WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(MeetingStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(MeetingAskModel* ask READ ask WRITE setAsk NOTIFY askChanged)
    Q_MOC_INCLUDE("Meetings/Questions/MeetingAskModel.h")
    Q_MOC_INCLUDE("Meetings/Store/MeetingStore.h")
    Q_PROPERTY(QColor accent MEMBER m_accent NOTIFY accentChanged)

    // The measured content size and what follows from it.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY layoutChanged)
    Q_PROPERTY(double detailHeight READ detailHeight NOTIFY layoutChanged)

    Q_PROPERTY(korvel::MeetingSearchFiltersModel* filters READ filters CONSTANT)
    Q_PROPERTY(korvel::MeetingSearchCalendarModel* calendar READ calendar CONSTANT)
    Q_PROPERTY(korvel::MeetingSearchTimelineModel* timeline READ timeline CONSTANT)
    Q_PROPERTY(korvel::MeetingSearchSelectionModel* selection READ selection CONSTANT)
    Q_PROPERTY(korvel::MeetingSearchQuestionModel* question READ question CONSTANT)

public:
    explicit MeetingSearchViewModel(QObject* parent = nullptr);
    ~MeetingSearchViewModel() override;

    void setModel(MeetingSearchModel* model);
    void setStore(MeetingStore* store);
    void setAsk(MeetingAskModel* ask);
    // The present moment, for today's ring and the first month; the system clock by default.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    double width() const { return m_width; }
    void setWidth(double width);
    double height() const { return m_height; }
    void setHeight(double height);
    bool compact() const { return meetingSearchIsCompact(m_height); }
    double sidebarWidth() const { return meetingSearchSidebarWidth(m_width); }
    double detailHeight() const { return meetingSearchDetailHeight(m_height); }

    MeetingSearchFiltersModel* filters() { return &m_filters; }
    MeetingSearchCalendarModel* calendar() { return &m_calendar; }
    MeetingSearchTimelineModel* timeline() { return &m_timeline; }
    MeetingSearchSelectionModel* selection() { return &m_selection; }
    MeetingSearchQuestionModel* question() { return &m_question; }

    // The inputs the parts read.
    MeetingSearchModel* searchModel() const { return m_model; }
    MeetingStore* store() const;
    MeetingAskModel* ask() const;
    QDateTime now() const { return m_now(); }
    QTimeZone zone() const;
    MeetingSearchFilter filter() const;
    QList<QDateTime> matchingDates() const;
    bool hasRecord(const QUuid& id) const;
    // Some input changed: the results are published again and every part notifies what moved.
    void invalidate();
    // An input the days and the calendar do not read changed (the search's progress, the
    // question, the store's message): every part notifies what moved.
    void notifyParts();
    void requestSearchFocus() { emit focusSearchRequested(); }

    // The view is shown: the field takes focus and the month goes to the selected day, else
    // the newest match; a hit requested before is taken.
    Q_INVOKABLE void shown();

signals:
    void modelChanged();
    void storeChanged();
    void askChanged();
    void accentChanged();
    void layoutChanged();
    void focusSearchRequested();

private:
    QList<MeetingRecord> records() const;
    void takeRequestedHit();
    void followMatches();
    void filterMayHaveChanged();
    void followRecords();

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
    MeetingSearchFilter m_lastFilter;
    QSet<QUuid> m_lastMatching;
    QList<QUuid> m_lastRecordIDs;
    MeetingSearchFiltersModel m_filters{*this};
    MeetingSearchCalendarModel m_calendar{*this};
    MeetingSearchTimelineModel m_timeline{*this};
    MeetingSearchSelectionModel m_selection{*this};
    MeetingSearchQuestionModel m_question{*this};
};

} // namespace korvel
