/*
 * Holds the view state of one shown meeting and answers what its detail view may show or do right
 * now. Setters compare before they emit, so a binding that writes back the same value causes no
 * further signal. The derived answers read the current record through meeting() on each call and
 * keep no copy, giving false or empty text while there is none. Commands that reach the store test
 * its state again at the moment of the call, because a button or menu may have been drawn before
 * that state changed.
 */
#include "Meetings/Detail/Common/MeetingDetailModel.h"

#include "Core/Text/DrawnText.h"
#include "Core/UserDefaults.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Common/MeetingPlaybackRelay.h"
#include "Meetings/Detail/Common/MeetingSpeakerColors.h"
#include "Meetings/Detail/Common/MeetingTopicsRules.h"
#include "Meetings/Model/MeetingDetailTabTitles.h"
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvel {

QString meetingDetailSectionTitle(MeetingDetailSection section)
{
    switch (section) {
    case MeetingDetailSection::summary:
        return meetingNotesTabTitle();
    case MeetingDetailSection::transcript:
        return QCoreApplication::translate("MeetingDetail", "Transcript");
    }
    return {};
}

// The untranslated key of a section. It is what the section property reports and what setSection
// compares against, so translating it would break the round trip.
QString meetingDetailSectionName(MeetingDetailSection section)
{
    return section == MeetingDetailSection::transcript ? QStringLiteral("transcript") : QStringLiteral("summary");
}

// A meeting waiting for the speaker model qualifies only once that model is ready; until then
// preparing notes is not offered.
bool meetingShowsPrepareNotes(MeetingStatus status, const MeetingSpeakerModelState& speakerModel)
{
    switch (status) {
    case MeetingStatus::recorded:
    case MeetingStatus::interrupted:
    case MeetingStatus::failed:
        return true;
    case MeetingStatus::needsSpeakerModel:
        return speakerModel.kind == MeetingSpeakerModelState::Kind::ready;
    default:
        return false;
    }
}

bool meetingCanPrepareNotes(MeetingStatus status, bool anyMeetingRecords)
{
    return !anyMeetingRecords && !isProcessing(status);
}

bool meetingSpeakerNameIsSavable(const QString& name) { return !name.trimmed().isEmpty(); }

MeetingDetailModel::MeetingDetailModel(QObject* parent) : MeetingRecordView(parent)
{
    // The playback object belongs to the store, so the relay has to be set up again whenever the
    // store is replaced.
    connect(this, &MeetingStoreView::storeChanged, this, &MeetingDetailModel::watchPlayback);
}

void MeetingDetailModel::watchPlayback() { relayMeetingPlayback(this, m_playbackConnections); }

void MeetingDetailModel::setSection(const QString& name)
{
    // Any name other than "transcript", an empty one included, selects the summary.
    const auto section =
        name == QLatin1String("transcript") ? MeetingDetailSection::transcript : MeetingDetailSection::summary;
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
}

void MeetingDetailModel::setRenameID(const QString& id)
{
    if (id == m_renameID)
        return;
    m_renameID = id;
    emit renameChanged();
}

void MeetingDetailModel::setSpeakerName(const QString& name)
{
    if (name == m_speakerName)
        return;
    m_speakerName = name;
    // The same signal also notifies canSaveSpeakerName, so the save button follows the typing.
    emit renameChanged();
}

bool MeetingDetailModel::canSaveSpeakerName() const { return meetingSpeakerNameIsSavable(m_speakerName); }

void MeetingDetailModel::setConfirmDelete(bool confirm)
{
    if (confirm == m_confirmDelete)
        return;
    m_confirmDelete = confirm;
    emit confirmDeleteChanged();
}

void MeetingDetailModel::setShowsDismissedActions(bool shows)
{
    if (shows == m_showsDismissedActions)
        return;
    m_showsDismissedActions = shows;
    emit showsDismissedActionsChanged();
}

void MeetingDetailModel::setSpellingTurnID(const QString& id)
{
    if (id == m_spellingTurnID)
        return;
    m_spellingTurnID = id;
    emit spellingTurnIDChanged();
    // One spelling popover at a time.
    if (!id.isEmpty())
        setCorrectsSpellingFromMenu(false);
}

// Counterpart of setSpellingTurnID: turning one on clears the other. The calls don't bounce back,
// since each setter calls the other only for a non-empty ID or for true, and passes it an empty ID
// or false.
void MeetingDetailModel::setCorrectsSpellingFromMenu(bool corrects)
{
    if (corrects == m_correctsSpellingFromMenu)
        return;
    m_correctsSpellingFromMenu = corrects;
    emit correctsSpellingFromMenuChanged();
    if (corrects)
        setSpellingTurnID({});
}

QStringList MeetingDetailModel::toggledTopics() const
{
    QStringList topics(m_toggledTopics.begin(), m_toggledTopics.end());
    // QSet has no stable order, so sorting gives equal sets the same list.
    topics.sort();
    return topics;
}

void MeetingDetailModel::toggleTopic(const QString& sectionID)
{
    // remove() tells whether the ID was present, so this one test flips it; toggling twice returns
    // the chapter to its default.
    if (!m_toggledTopics.remove(sectionID))
        m_toggledTopics.insert(sectionID);
    emit toggledTopicsChanged();
}

void MeetingDetailModel::setShowsOriginalTranscript(bool shows)
{
    // Stored before the comparison, so the choice is written even when it equals the one in
    // memory. If the write reports its change at once, the handler from setDefaults has already
    // updated the member and emitted, and the check below prevents a second signal.
    if (m_defaults)
        m_defaults->setValue(kMeetingTranscriptShowsOriginalKey, Json(shows));
    if (shows == m_showsOriginalTranscript)
        return;
    m_showsOriginalTranscript = shows;
    emit showsOriginalTranscriptChanged();
}

void MeetingDetailModel::setDefaults(UserDefaults* defaults)
{
    if (defaults == m_defaults)
        return;
    // Without this, changes in the previous defaults would still run the handler.
    disconnect(m_defaultsConnection);
    m_defaults = defaults;
    m_showsOriginalTranscript = defaults && defaults->boolOr(kMeetingTranscriptShowsOriginalKey, false);
    // Another detail view may change the shared choice.
    if (defaults) {
        m_defaultsConnection = connect(defaults, &UserDefaults::changed, this, [this](const QString& key) {
            const bool shows = m_defaults && m_defaults->boolOr(kMeetingTranscriptShowsOriginalKey, false);
            if (key == kMeetingTranscriptShowsOriginalKey && shows != m_showsOriginalTranscript) {
                m_showsOriginalTranscript = shows;
                emit showsOriginalTranscriptChanged();
            }
        });
    }
    // Emitted even when the choice is the same, because this is also the notify signal of the
    // defaults property.
    emit showsOriginalTranscriptChanged();
}

void MeetingDetailModel::setServices(MeetingDetailServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

QStringList MeetingDetailModel::sectionTitles() const
{
    return {meetingDetailSectionTitle(MeetingDetailSection::summary),
            meetingDetailSectionTitle(MeetingDetailSection::transcript)};
}

bool MeetingDetailModel::isPlaying() const
{
    // The store's playback is shared between meetings, so the playing ID must match the shown one
    // too.
    return store() && store()->playback().isPlaying() && store()->playback().playingMeetingID() == id();
}

bool MeetingDetailModel::isDeleting() const { return store() && store()->list().deletingIDs().contains(id()); }

bool MeetingDetailModel::isRecordingAny() const { return store() && store()->recording().isRecording(); }

bool MeetingDetailModel::showsProcessingStrip() const
{
    const MeetingRecord* shown = meeting();
    return shown && isProcessing(shown->status);
}

QString MeetingDetailModel::processingText() const
{
    const MeetingRecord* shown = meeting();
    return shown ? meetingStatusText(shown->status) : QString();
}

bool MeetingDetailModel::showsModelStatus() const
{
    const MeetingRecord* shown = meeting();
    return shown && shown->status == MeetingStatus::needsSpeakerModel;
}

QString MeetingDetailModel::stopReasonText() const
{
    const MeetingRecord* shown = meeting();
    return shown && shown->stopReason ? shown->stopReason->message() : QString();
}

QString MeetingDetailModel::errorText() const
{
    const MeetingRecord* shown = meeting();
    return shown ? drawnText(shown->errorMessage.value_or(QString())) : QString();
}

QStringList MeetingDetailModel::warnings() const
{
    const MeetingRecord* shown = meeting();
    return shown ? drawnTexts(shown->warnings) : QStringList();
}

bool MeetingDetailModel::showsPrepareNotes() const
{
    const MeetingRecord* shown = meeting();
    return shown && meetingShowsPrepareNotes(shown->status, store()->processing().speakerModelState());
}

// Separate from showsPrepareNotes: for a failed meeting while another one records, that returns
// true and this returns false, so the offer stays visible but can't be used.
bool MeetingDetailModel::canPrepareNotes() const
{
    const MeetingRecord* shown = meeting();
    return shown && !isDeleting() && meetingCanPrepareNotes(shown->status, isRecordingAny());
}

void MeetingDetailModel::appear()
{
    // Applied on each appearance, so it overrides a summary tab chosen earlier; without the flag
    // the current tab is kept.
    if (m_showTranscriptInitially)
        setSection(meetingDetailSectionName(MeetingDetailSection::transcript));
    if (store() && !id().isNull())
        store()->processing().suggestTopicsIfNeeded(id());
}

QStringList MeetingDetailModel::attendeeNames() const
{
    const MeetingRecord* shown = meeting();
    return shown ? drawnTexts(meetingAttendeeNames(shown->event.attendees)) : QStringList();
}

QString MeetingDetailModel::speakerDisplayName(const QString& speakerID) const
{
    const MeetingRecord* shown = meeting();
    if (shown) {
        for (const MeetingSpeaker& speaker : shown->speakers) {
            if (speaker.id == speakerID)
                return drawnText(speaker.displayName());
        }
    }
    // An unknown ID or a missing meeting gives an empty name, which also leaves the name out of
    // speakerMenuLabel.
    return {};
}

QString MeetingDetailModel::speakerMenuLabel(const QString& speakerID) const
{
    return QCoreApplication::translate("MeetingDetail", "Name speaker %1").arg(speakerDisplayName(speakerID));
}

void MeetingDetailModel::nameSpeaker(const QString& speakerID, const QString& name)
{
    if (store() && hasMeeting() && !isDeleting())
        store()->list().renameSpeaker(id(), speakerID, name);
}

void MeetingDetailModel::beginRename(const QString& speakerID)
{
    if (!hasMeeting())
        return;
    // The name goes in before the ID, so whatever reacts to a non-empty renameID already finds the
    // field seeded.
    setSpeakerName(speakerDisplayName(speakerID));
    setRenameID(speakerID);
}

void MeetingDetailModel::saveRename()
{
    if (!m_renameID.isEmpty() && canSaveSpeakerName() && store() && !isDeleting())
        store()->list().renameSpeaker(id(), m_renameID, m_speakerName);
    // Runs whether or not the name was saved: a blank name such as "  " changes nothing in the
    // store, yet the rename still ends. It must come after the call above, which reads m_renameID.
    setRenameID({});
}

void MeetingDetailModel::prepareNotes()
{
    // Both tests are needed. canPrepareNotes only rules out processing, recording and deletion,
    // while showsPrepareNotes limits the call to the statuses that offer preparation.
    if (store() && showsPrepareNotes() && canPrepareNotes())
        store()->processing().process(id());
}

void MeetingDetailModel::cancelProcessing()
{
    if (store() && !isDeleting() && hasMeeting())
        store()->processing().cancelProcessing(id());
}

QColor MeetingDetailModel::speakerColor(const QVariant& speakerID) const
{
    const MeetingRecord* shown = meeting();
    const QList<MeetingSpeaker> none;
    // QML passes null or undefined for no speaker. Both become nullopt instead of an empty string,
    // which would look like an ID that matches nobody.
    const std::optional<QString> idText =
        speakerID.isNull() || !speakerID.isValid() ? std::nullopt : std::optional<QString>(speakerID.toString());
    return meetingSpeakerColor(idText, shown ? shown->speakers : none);
}

} // namespace korvel

#include "moc_MeetingDetailModel.cpp"
