#pragma once
// The search window's results column (`viewModel.timeline`): its title and header buttons,
// the days with matches and their meetings, the folded meeting groups, the footer and the
// empty state.

#include "Meetings/Search/Views/MeetingSearchResultsModel.h"
#include "Meetings/Search/Views/MeetingSearchViewPart.h"
#include "Meetings/Search/Views/MeetingSearchViewRules.h"

#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingSearchTimelineModel : public MeetingSearchViewPart {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view's model owns its timeline")

    Q_PROPERTY(QString timelineTitle READ timelineTitle NOTIFY timelineTitleChanged)
    Q_PROPERTY(bool showsCollapseAll READ showsCollapseAll NOTIFY collapsingChanged)
    Q_PROPERTY(bool allMeetingsCollapsed READ allMeetingsCollapsed NOTIFY collapsingChanged)
    Q_PROPERTY(QString dayFilterText READ dayFilterText NOTIFY dayFilterTextChanged)
    // "answer" (the card alone), "list" or "empty".
    Q_PROPERTY(QString contentMode READ contentMode NOTIFY contentModeChanged)
    // The days with matches, each with its meetings and their matching items.
    Q_PROPERTY(MeetingSearchDaysModel* days READ days CONSTANT)
    Q_PROPERTY(QString footerText READ footerText NOTIFY footerTextChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY emptyStateChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY emptyStateChanged)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY emptyStateChanged)
    Q_PROPERTY(bool showsShowAll READ showsShowAll NOTIFY emptyStateChanged)

public:
    explicit MeetingSearchTimelineModel(MeetingSearchViewModel& view);

    QString timelineTitle() const;
    bool showsCollapseAll() const;
    bool allMeetingsCollapsed() const;
    QString dayFilterText() const;
    QString contentMode() const;
    MeetingSearchDaysModel* days() { return &m_days; }
    QString footerText() const;
    QString emptySymbol() const { return emptyState().symbol; }
    QString emptyTitle() const { return emptyState().title; }
    QString emptySubtitle() const { return emptyState().subtitle; }
    bool showsShowAll() const { return emptyState().showsShowAll; }
    const QSet<QUuid>& collapsedMeetings() const { return m_collapsed; }

    // A filter changed: every group unfolds and the list scrolls to its top.
    void filterChanged();
    // Meetings gone from the store lose their folding.
    void keepCollapsed(const QSet<QUuid>& present) { m_collapsed.intersect(present); }
    void publishDays();

    Q_INVOKABLE void toggleCollapsed(const QString& meetingId);
    Q_INVOKABLE void toggleAllCollapsed();

signals:
    void timelineTitleChanged();
    void collapsingChanged();
    void dayFilterTextChanged();
    void contentModeChanged();
    void footerTextChanged();
    void emptyStateChanged();
    void scrollToTopRequested();

private:
    MeetingSearchEmptyState emptyState() const;

    QSet<QUuid> m_collapsed;
    MeetingSearchDaysModel m_days;
};

} // namespace korvel
