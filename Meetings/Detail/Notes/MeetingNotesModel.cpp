/*
 * Feeds the notes tab from one meeting record in two ways. Plain properties are computed when
 * read, and those that depend on the timeline or the sections share a cache that `derived()` fills
 * on first need. The people, overview and decision rows are instead pushed into their own row
 * models by `refreshRows()`. A store change drops the cache and then refills the rows, so both
 * ways describe the same record.
 */
#include "Meetings/Detail/Notes/MeetingNotesModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/People/MeetingPeopleTexts.h"
#include "Meetings/Detail/Common/MeetingSpeakerColors.h"

#include <QCoreApplication>

namespace korvel {

// The chips keep the order of the timeline's shares. A share whose speaker is not in the meeting
// gets no chip: with shares for A, B and C but only A and C among the speakers, two chips result.
// The colour is chosen from the speaker's id and the full speaker list, not from the chip's
// position.
QList<MeetingPeopleChip> meetingPeopleChips(const MeetingRecord& meeting, const MeetingTimeline& timeline,
                                            const QLocale& locale)
{
    QList<MeetingPeopleChip> chips;
    for (const MeetingTimeline::Share& share : timeline.shares) {
        for (const MeetingSpeaker& speaker : meeting.speakers) {
            if (speaker.id != share.speakerID)
                continue;
            chips.append({speaker.id, speaker.displayName(), meetingShareText(share.fraction, locale),
                          meetingPeopleChipHelp(share.seconds), meetingSpeakerColor(speaker.id, meeting.speakers)});
            // The first match ends the search, so a share never yields more than one chip.
            break;
        }
    }
    return chips;
}

MeetingNotesModel::MeetingNotesModel(QObject* parent) : MeetingRecordView(parent)
{
    // Connected before any view binds, so the views read the new record's values.
    connect(this, &MeetingStoreView::changed, this, [this] {
        // Has to come before refreshRows(), which calls derived() and would otherwise build the
        // chips from the previous record's timeline.
        m_derived.reset();
        refreshRows();
    });
}

// Null only without a meeting. The result points into m_derived, so it must not be kept past the
// next store change, which resets the cache.
const MeetingNotesModel::Derived* MeetingNotesModel::derived() const
{
    const MeetingRecord* shown = meeting();
    if (!shown)
        return nullptr;
    if (!m_derived) {
        MeetingTimeline timeline = meetingTimeline(*shown);
        // Worked out before the timeline is moved into the cache below, as it still reads it.
        QList<MeetingNotesSection> sections = meetingNotesSections(*shown, timeline);
        m_derived = Derived{std::move(timeline), std::move(sections)};
    }
    return &*m_derived;
}

bool MeetingNotesModel::shows(MeetingNotesSection section) const
{
    const MeetingRecord* shown = meeting();
    // The section list counts only once there are notes to show. The check on `shown` comes first
    // because derived() is null without a meeting.
    return shown && meetingNotesContent(*shown) == MeetingNotesContent::notes && derived()->sections.contains(section);
}

QString MeetingNotesModel::content() const
{
    const MeetingRecord* shown = meeting();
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
    // The section list is not consulted while the notes are pending; a timeline with at least one
    // share is enough to show the people.
    case MeetingNotesContent::pending:
        return !derived()->timeline.shares.isEmpty();
    case MeetingNotesContent::nothing:
        break;
    }
    return false;
}

QStringList MeetingNotesModel::suggestedTopics() const
{
    const MeetingRecord* shown = meeting();
    return shown ? drawnTexts(shown->suggestedCategories.value_or(QStringList())) : QStringList();
}

// Runs on every store change. Without a meeting or a summary the models are given empty lists,
// which clears the rows of whatever was shown before.
void MeetingNotesModel::refreshRows()
{
    const MeetingRecord* shown = meeting();
    std::vector<QVariantMap> chips;
    if (shown)
        for (const MeetingPeopleChip& chip : meetingPeopleChips(*shown, derived()->timeline))
            chips.push_back({{QStringLiteral("speakerID"), chip.speakerID},
                             {QStringLiteral("name"), drawnText(chip.name)},
                             {QStringLiteral("shareText"), chip.shareText},
                             {QStringLiteral("help"), chip.help},
                             {QStringLiteral("color"), chip.color}});
    m_people.setRows(std::move(chips));
    const bool hasSummary = shown && shown->summary;
    m_overview.setInsights(hasSummary ? shown->summary->overview : QList<MeetingInsight>());
    m_decisions.setInsights(hasSummary ? shown->summary->decisions : QList<MeetingInsight>());
}

QString MeetingNotesModel::decisionCount() const
{
    const MeetingRecord* shown = meeting();
    // A summary without decisions gives "0", while a missing summary gives an empty text.
    return shown && shown->summary ? QString::number(shown->summary->decisions.size()) : QString();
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
    return shown && store()->processing().canRegenerateNotes(*shown);
}

void MeetingNotesModel::updateNotes()
{
    // Names no style, unlike the options menu's rewrite, which passes the chosen one.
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
    if (shown && !isDeleting())
        store()->list().setCategories(id(), shown->categories + QStringList{name});
}

QString MeetingNotesModel::suggestionHelp(const QString& name) const
{
    return QCoreApplication::translate("MeetingNotes", "File this meeting under %1").arg(name);
}

QString MeetingNotesModel::suggestionLabel(const QString& name) const
{
    return QCoreApplication::translate("MeetingNotes", "Add topic %1").arg(name);
}

} // namespace korvel

#include "moc_MeetingNotesModel.cpp"
