#pragma once
// The notes tab's model (`MeetingNotesModel`) for the store's meeting with `meetingId`: what
// the tab shows, its sections and their content, the update card's and the suggestion
// chips' actions. Everything is derived from the record once per store change.

#include "Meetings/Detail/MeetingNotesRules.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <QColor>
#include <QLocale>
#include <QStringList>
#include <QVariantList>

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
    // Each {speakerID, name, shareText, help, color}.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    // Each {id, text, segmentIDs}.
    Q_PROPERTY(QVariantList overview READ overview NOTIFY changed)
    Q_PROPERTY(QVariantList decisions READ decisions NOTIFY changed)
    Q_PROPERTY(QString decisionCount READ decisionCount NOTIFY changed)
    // Each {id, title, points}.
    Q_PROPERTY(QVariantList topicSections READ topicSections NOTIFY changed)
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
    QVariantList people() const;
    QVariantList overview() const;
    QVariantList decisions() const;
    QString decisionCount() const;
    QVariantList topicSections() const;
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

    mutable std::optional<Derived> m_derived;
};

// The point rows of a list of insights, as the views take them.
QVariantList meetingInsightRows(const QList<MeetingInsight>& insights);

} // namespace korvel
