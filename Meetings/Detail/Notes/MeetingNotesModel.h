#pragma once
// The notes tab's model (`MeetingNotesModel`) for the store's meeting with `meetingId`: what
// the tab shows, its sections and their content, the update card's and the suggestion
// chips' actions. Everything is derived from the record once per store change.

#include "Meetings/Detail/Common/MeetingInsightRowsModel.h"
#include "Meetings/Detail/Notes/MeetingNotesRules.h"
#include "Meetings/Detail/People/MeetingPeopleChipsModel.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <QColor>
#include <QLocale>
#include <QStringList>

#include <optional>

namespace korvel {

// A people chip's face for a talk share, or nullopt when no speaker of the meeting has its id.
struct MeetingPeopleChip {
    QString speakerID;
    QString name;
    QString shareText;
    QString help;
    QColor color;
};
QList<MeetingPeopleChip> meetingPeopleChips(const MeetingRecord& meeting, const MeetingTimeline& timeline,
                                            const QLocale& locale = QLocale());

class MeetingNotesModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    // "notes", "nothing" or "pending"; empty without the meeting.
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool showsUpdateCard READ showsUpdateCard NOTIFY changed)
    Q_PROPERTY(bool showsSuggestedTopics READ showsSuggestedTopics NOTIFY changed)
    Q_PROPERTY(bool showsPeople READ showsPeople NOTIFY changed)
    Q_PROPERTY(bool showsOverview READ showsOverview NOTIFY changed)
    Q_PROPERTY(bool showsDecisions READ showsDecisions NOTIFY changed)
    Q_PROPERTY(bool showsActionItems READ showsActionItems NOTIFY changed)
    Q_PROPERTY(bool showsTopics READ showsTopics NOTIFY changed)
    Q_PROPERTY(QStringList suggestedTopics READ suggestedTopics NOTIFY changed)
    // The rows below follow every change of the meeting row by row.
    Q_PROPERTY(korvel::MeetingPeopleChipsModel* people READ people CONSTANT)
    Q_PROPERTY(korvel::MeetingInsightRowsModel* overview READ overview CONSTANT)
    Q_PROPERTY(korvel::MeetingInsightRowsModel* decisions READ decisions CONSTANT)
    Q_PROPERTY(QString decisionCount READ decisionCount NOTIFY changed)
    Q_PROPERTY(QString provenance READ provenance NOTIFY changed)
    Q_PROPERTY(bool canUpdateNotes READ canUpdateNotes NOTIFY changed)
public:
    explicit MeetingNotesModel(QObject* parent = nullptr);

    QString content() const;
    bool showsUpdateCard() const { return shows(MeetingNotesSection::updateCard); }
    bool showsSuggestedTopics() const { return shows(MeetingNotesSection::suggestedTopics); }
    bool showsPeople() const;
    bool showsOverview() const { return shows(MeetingNotesSection::overview); }
    bool showsDecisions() const { return shows(MeetingNotesSection::decisions); }
    bool showsActionItems() const { return shows(MeetingNotesSection::actionItems); }
    bool showsTopics() const { return shows(MeetingNotesSection::topics); }
    QStringList suggestedTopics() const;
    MeetingPeopleChipsModel* people() { return &m_people; }
    MeetingInsightRowsModel* overview() { return &m_overview; }
    MeetingInsightRowsModel* decisions() { return &m_decisions; }
    QString decisionCount() const;
    QString provenance() const;
    bool canUpdateNotes() const;

    Q_INVOKABLE void updateNotes();
    Q_INVOKABLE void keepEarlierNotes();
    // Files the meeting under a suggested topic.
    Q_INVOKABLE void addSuggestedTopic(const QString& name);
    Q_INVOKABLE QString suggestionHelp(const QString& name) const;
    Q_INVOKABLE QString suggestionLabel(const QString& name) const;

private:
    struct Derived {
        MeetingTimeline timeline;
        QList<MeetingNotesSection> sections;
    };
    const Derived* derived() const;
    bool shows(MeetingNotesSection section) const;
    bool isDeleting() const;
    void refreshRows();

    mutable std::optional<Derived> m_derived;
    MeetingPeopleChipsModel m_people{this};
    MeetingInsightRowsModel m_overview{this};
    MeetingInsightRowsModel m_decisions{this};
};

} // namespace korvel
