/*
 * Derives what the notes view shows from the store's current meeting: which parts are visible, the
 * people chips, the note rows and their texts. The timeline and the section list are computed on
 * first use and kept until `changed`; the rest is rebuilt on each read. Without a meeting the
 * getters return empty values or false. The actions check the meeting's state themselves, then
 * hand the work to the store's processing or list.
 */
#include "Meetings/Detail/MeetingNotesModel.h"

#include "Meetings/Detail/MeetingPeopleTexts.h"
#include "Meetings/Detail/MeetingSpeakerColors.h"

#include <QCoreApplication>

namespace korvel {

// Chips follow the order of the timeline's shares, not that of the speakers. A share whose speaker
// is not in the record gets no chip.
QList<MeetingPeopleChip> meetingPeopleChips(const MeetingRecord& meeting, const MeetingTimeline& timeline,
                                            const QLocale& locale)
{
    QList<MeetingPeopleChip> chips;
    for (const MeetingTimeline::Share& share : timeline.shares) {
        for (const MeetingSpeaker& speaker : meeting.speakers) {
            if (speaker.id != share.speakerID)
                continue;
            // The colour depends on the speaker's position, so the full list is passed: with
            // "you", A and B as speakers, B takes palette entry 1.
            chips.append({speaker.id, speaker.displayName(), meetingShareText(share.fraction, locale),
                          meetingPeopleChipHelp(share.seconds), meetingSpeakerColor(speaker.id, meeting.speakers)});
            // The first match ends the search, so a share never yields two chips.
            break;
        }
    }
    return chips;
}

QVariantList meetingInsightRows(const QList<MeetingInsight>& insights)
{
    QVariantList rows;
    for (const MeetingInsight& insight : insights)
        rows.append(QVariantMap{{QStringLiteral("id"), insight.id},
                                {QStringLiteral("text"), insight.text},
                                {QStringLiteral("segmentIDs"), insight.segmentIDs}});
    return rows;
}

MeetingNotesModel::MeetingNotesModel(QObject* parent) : MeetingRecordView(parent)
{
    // Connected before any view binds, so the views read the new record's values.
    connect(this, &MeetingStoreView::changed, this, [this] { m_derived.reset(); });
}

// Null exactly when there is no meeting, so callers check `meeting()` before dereferencing. The
// pointer holds only until the next `changed`, which resets the cache; don't keep it.
const MeetingNotesModel::Derived* MeetingNotesModel::derived() const
{
    const MeetingRecord* shown = meeting();
    if (!shown)
        return nullptr;
    if (!m_derived) {
        MeetingTimeline timeline = meetingTimeline(*shown);
        // The sections are computed from the timeline, so this has to come before the timeline is
        // moved into the cache.
        QList<MeetingNotesSection> sections = meetingNotesSections(*shown, timeline);
        m_derived = Derived{std::move(timeline), std::move(sections)};
    }
    return &*m_derived;
}

bool MeetingNotesModel::shows(MeetingNotesSection section) const
{
    const MeetingRecord* shown = meeting();
    // The order matters: the null check guards both later terms, and the timeline is not computed
    // for a meeting whose notes are pending.
    return shown && meetingNotesContent(*shown) == MeetingNotesContent::notes && derived()->sections.contains(section);
}

QString MeetingNotesModel::content() const
{
    const MeetingRecord* shown = meeting();
    // An empty string means no meeting, as distinct from "nothing", which is a state of a meeting.
    if (!shown)
        return {};
    switch (meetingNotesContent(*shown)) {
    case MeetingNotesContent::notes:
        return QStringLiteral("notes");
    case MeetingNotesContent::nothing:
        return QStringLiteral("nothing");
    case MeetingNotesContent::pending:
        break;
    }
    return QStringLiteral("pending");
}

bool MeetingNotesModel::showsPeople() const
{
    const MeetingRecord* shown = meeting();
    if (!shown)
        return false;
    switch (meetingNotesContent(*shown)) {
    case MeetingNotesContent::notes:
        return shows(MeetingNotesSection::people);
    case MeetingNotesContent::pending:
        // While notes are pending the section list is not consulted; a single share in the
        // timeline is enough to show the people.
        return !derived()->timeline.shares.isEmpty();
    case MeetingNotesContent::nothing:
        break;
    }
    return false;
}

QStringList MeetingNotesModel::suggestedTopics() const
{
    const MeetingRecord* shown = meeting();
    return shown ? shown->suggestedCategories.value_or(QStringList()) : QStringList();
}

QVariantList MeetingNotesModel::people() const
{
    QVariantList chips;
    const MeetingRecord* shown = meeting();
    if (!shown)
        return chips;
    // `derived()` cannot be null here, since the meeting was checked above.
    for (const MeetingPeopleChip& chip : meetingPeopleChips(*shown, derived()->timeline))
        chips.append(QVariantMap{{QStringLiteral("speakerID"), chip.speakerID},
                                 {QStringLiteral("name"), chip.name},
                                 {QStringLiteral("shareText"), chip.shareText},
                                 {QStringLiteral("help"), chip.help},
                                 {QStringLiteral("color"), chip.color}});
    return chips;
}

QVariantList MeetingNotesModel::overview() const
{
    const MeetingRecord* shown = meeting();
    // A missing summary and an empty overview both give an empty list.
    return shown && shown->summary ? meetingInsightRows(shown->summary->overview) : QVariantList();
}

QVariantList MeetingNotesModel::decisions() const
{
    const MeetingRecord* shown = meeting();
    return shown && shown->summary ? meetingInsightRows(shown->summary->decisions) : QVariantList();
}

QString MeetingNotesModel::decisionCount() const
{
    const MeetingRecord* shown = meeting();
    // A summary without decisions gives "0", no summary an empty string.
    return shown && shown->summary ? QString::number(shown->summary->decisions.size()) : QString();
}

QVariantList MeetingNotesModel::topicSections() const
{
    QVariantList sections;
    const MeetingRecord* shown = meeting();
    if (!shown || !shown->summary)
        return sections;
    // Each section carries its points as nested rows, with the same keys as the overview and
    // decision rows.
    for (const MeetingNoteSection& section : meetingTopicSections(*shown->summary))
        sections.append(QVariantMap{{QStringLiteral("id"), section.id},
                                    {QStringLiteral("title"), section.title},
                                    {QStringLiteral("points"), meetingInsightRows(section.points)}});
    return sections;
}

QString MeetingNotesModel::provenance() const
{
    const MeetingRecord* shown = meeting();
    return shown ? meetingNotesProvenance(*shown) : QString();
}

bool MeetingNotesModel::isDeleting() const { return store() && store()->list().deletingIDs().contains(id()); }

bool MeetingNotesModel::canUpdateNotes() const
{
    const MeetingRecord* shown = meeting();
    // The store is used unchecked here and in the actions below, which relies on a non-null
    // `meeting()` implying a store.
    return shown && store()->processing().canRegenerateNotes(*shown);
}

void MeetingNotesModel::updateNotes()
{
    // Asked again at the call, as the state can have changed since the view last read it.
    if (canUpdateNotes())
        store()->processing().regenerateNotes(id(), std::nullopt);
}

void MeetingNotesModel::keepEarlierNotes()
{
    if (meeting() && !isDeleting())
        store()->processing().keepEarlierNotes(id());
}

void MeetingNotesModel::addSuggestedTopic(const QString& name)
{
    const MeetingRecord* shown = meeting();
    // The list passed on is the whole new one, with the suggestion last: A and B plus C gives A,
    // B, C. `meetingTopicsAdding` would put it first.
    if (shown && !isDeleting())
        store()->list().setCategories(id(), shown->categories + QStringList{name});
}

QString MeetingNotesModel::suggestionHelp(const QString& name) const
{
    // The name is filled in after the lookup, so the text to translate stays constant.
    return QCoreApplication::translate("MeetingNotes", "File this meeting under %1").arg(name);
}

QString MeetingNotesModel::suggestionLabel(const QString& name) const
{
    return QCoreApplication::translate("MeetingNotes", "Add topic %1").arg(name);
}

} // namespace korvel
