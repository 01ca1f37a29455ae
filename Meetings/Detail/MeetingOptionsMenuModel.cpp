/*
 * Decides what the options menu offers for the meeting a detail model shows, and carries out the
 * chosen item. Each read of an item's property builds the whole menu state again from the current
 * record, the store and the notes availability. The list of note styles is the exception: it is
 * kept as rows and rebuilt on each `changed`. The actions look the record up again through
 * `meeting()` or the state, then hand the work to the clipboard, the mail composer, the save
 * dialog, the store or the detail model.
 */
#include "Meetings/Detail/MeetingOptionsMenuModel.h"

#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Notes/MeetingNotesPendingRules.h"
#include "Meetings/Export/MeetingNotesExportFile.h"
#include "Meetings/Export/MeetingNotesRendering.h"
#include "Meetings/Export/MeetingNotesSharing.h"

#include <QCoreApplication>

namespace korvel {

namespace {
// Without defaults to ask, the footer is included.
bool attributionFor(const MeetingDetailModel& detail)
{
    return detail.defaults() ? notesIncludeAttribution(*detail.defaults()) : true;
}
} // namespace

// Showing and enabling are separate answers. While a meeting with a transcript is being deleted,
// for instance, the spelling item still shows but cannot be chosen.
MeetingOptionsMenuState meetingOptionsMenuState(const MeetingRecord& meeting, const MeetingStore& store,
                                                MeetingIntelligence notes)
{
    const bool hasTranscript = !meeting.transcript.isEmpty();
    MeetingOptionsMenuState state;
    state.showsNotesItems = meeting.summary.has_value();
    state.canCopyTranscript = hasTranscript;
    state.showsCorrectSpelling = hasTranscript;
    state.canCorrectSpelling = !store.list().deletingIDs().contains(meeting.id);
    state.showsRewrite = hasTranscript;
    state.canRewrite = store.processing().canRegenerateNotes(meeting);
    // canRewrite does not take the language model into account; its state only fills this text. A
    // caller has to check both, as rewrite() does.
    if (notes != MeetingIntelligence::available)
        state.rewriteBlockedText = meetingNotesStateTitle(notes);
    state.canDelete = store.list().canDelete(meeting);
    return state;
}

QString meetingShareSubject(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::translate("MeetingOptions", "Meeting notes") : title;
}

EmailDraft meetingNotesEmail(const MeetingRecord& meeting, bool attribution)
{
    return EmailDraft{meetingShareSubject(meeting.event.title), meetingNotesPlainText(meeting, false, attribution)};
}

MeetingOptionsMenuModel::MeetingOptionsMenuModel(QObject* parent) : QObject(parent)
{
    // Connected before any outside receiver can be. Qt calls directly connected slots in the order
    // of connection, so the style rows are already rebuilt when a view hears of the change.
    connect(this, &MeetingOptionsMenuModel::changed, this, &MeetingOptionsMenuModel::refreshNoteTemplates);
    // Lists the styles before a detail model is set; none is marked as current then.
    refreshNoteTemplates();
}

void MeetingOptionsMenuModel::setDetail(MeetingDetailModel* detail)
{
    if (detail == m_detail)
        return;
    // The previous detail model may live on. If it stayed connected, its changes would keep
    // refreshing this menu for a meeting it no longer shows.
    disconnect(m_detailConnection);
    m_detail = detail;
    if (detail)
        m_detailConnection = connect(detail, &MeetingStoreView::changed, this, &MeetingOptionsMenuModel::changed);
    // Sent for a null detail too, so the items turn off and no style stays marked as current.
    emit changed();
}

// A detail model that was destroyed reads as null here, since m_detail is a QPointer. A non-null
// result also means that m_detail and its store exist, and the callers rely on this when they use
// both without a check.
const MeetingRecord* MeetingOptionsMenuModel::meeting() const
{
    return m_detail && m_detail->store() ? m_detail->meeting() : nullptr;
}

bool MeetingOptionsMenuModel::hasMeeting() const { return meeting() != nullptr; }

MeetingOptionsMenuState MeetingOptionsMenuModel::state() const
{
    const MeetingRecord* shown = meeting();
    if (!shown)
        return {};
    // Without services or an availability object the model counts as available, so rewriting is
    // not blocked merely because nobody can answer.
    const MeetingNotesAvailability* notes = m_detail->services() ? m_detail->services()->notesAvailability() : nullptr;
    return meetingOptionsMenuState(*shown, *m_detail->store(), notes ? notes->state() : MeetingIntelligence::available);
}

// The rows keep the order of allCases, which rewrite() uses to turn a row's index back into a
// style. Sorting or filtering the rows here alone would make a click pick the wrong style.
void MeetingOptionsMenuModel::refreshNoteTemplates()
{
    const MeetingRecord* shown = meeting();
    std::vector<QVariantMap> list;
    for (const MeetingNoteTemplate style : allCases<MeetingNoteTemplate>())
        list.push_back({{QStringLiteral("templateId"), rawString(style)},
                        {QStringLiteral("title"), displayName(style)},
                        {QStringLiteral("isCurrent"), shown && shown->noteTemplate == style}});
    m_noteTemplates.setRows(std::move(list));
}

void MeetingOptionsMenuModel::shareNotes()
{
    const MeetingRecord* shown = meeting();
    if (shown && shown->summary && m_detail->services())
        m_detail->services()->email().compose(meetingNotesEmail(*shown, attributionFor(*m_detail)));
}

void MeetingOptionsMenuModel::copyNotes()
{
    const MeetingRecord* shown = meeting();
    if (!shown || !shown->summary || !m_detail->services())
        return;
    if (m_detail->defaults()) {
        copyMeetingNotes(*shown, m_detail->services()->clipboard(), *m_detail->defaults());
    } else {
        // Empty defaults take the place of the missing ones, so copying works with no preference
        // set.
        const MemoryUserDefaults none;
        copyMeetingNotes(*shown, m_detail->services()->clipboard(), none);
    }
}

void MeetingOptionsMenuModel::copyTranscript()
{
    const MeetingRecord* shown = meeting();
    // Needs a transcript but no summary, so it also works before any notes are written.
    if (shown && !shown->transcript.isEmpty() && m_detail->services())
        m_detail->services()->clipboard().write({{kPlainTextMimeType, meetingTranscriptPlainText(*shown).toUtf8()}});
}

void MeetingOptionsMenuModel::exportNotes()
{
    const MeetingRecord* shown = meeting();
    if (!shown || !m_detail->services())
        return;
    const QStringList filters{QCoreApplication::translate("MeetingOptions", "Markdown (*.md)"),
                              QCoreApplication::translate("MeetingOptions", "Plain text (*.txt)"),
                              QCoreApplication::translate("MeetingOptions", "All files (*)")};
    // The meeting is looked up again once the user chose: it may have changed or gone meanwhile.
    m_detail->services()->saveFile().chooseSaveFile(
        QCoreApplication::translate("MeetingOptions", "Export Notes"), proposedNotesExportPath(shown->event.title),
        filters, [detail = m_detail, id = shown->id](std::optional<QString> path) {
            if (!path || !detail || !detail->store())
                return;
            const MeetingRecord* current = detail->meeting();
            // The detail model may have moved to another meeting while the dialog was open.
            // Nothing is written then, rather than the other meeting's notes under the path chosen
            // for this one.
            if (current && current->id == id)
                detail->store()->list().exportNotes(MeetingRecord(*current), *path);
        });
}

void MeetingOptionsMenuModel::rewrite(int index)
{
    const MeetingRecord* shown = meeting();
    const auto styles = allCases<MeetingNoteTemplate>();
    if (!shown || index < 0 || index >= int(styles.size()))
        return;
    // Read at the moment of the click, as the deletion, the queue or the language model may have
    // changed since the menu opened.
    const MeetingOptionsMenuState now = state();
    if (now.canRewrite && now.rewriteBlockedText.isEmpty())
        m_detail->store()->processing().regenerateNotes(shown->id, styles[size_t(index)]);
}

void MeetingOptionsMenuModel::beginSpelling()
{
    // The state is all false without a meeting, so a true answer here also guarantees m_detail.
    if (showsCorrectSpelling() && canCorrectSpelling())
        m_detail->setCorrectsSpellingFromMenu(true);
}

void MeetingOptionsMenuModel::saveSpelling(const QString& heard, const QString& term, bool remember)
{
    if (!m_detail)
        return;
    if (const MeetingRecord* shown = meeting())
        m_detail->store()->list().correctSpelling(shown->id, heard, term, remember);
    // Reached even when the meeting has gone, so the form does not stay open with nothing to
    // correct.
    m_detail->setCorrectsSpellingFromMenu(false);
}

void MeetingOptionsMenuModel::cancelSpelling()
{
    if (m_detail)
        m_detail->setCorrectsSpellingFromMenu(false);
}

void MeetingOptionsMenuModel::requestDelete()
{
    // Only raises the request; nothing is deleted from here.
    if (canDelete())
        m_detail->setConfirmDelete(true);
}

} // namespace korvel

#include "moc_MeetingOptionsMenuModel.cpp"
