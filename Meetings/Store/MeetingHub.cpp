/*
 * Builds the parts of the meetings store in the order of their dependencies, connects their
 * signals and queues the first load of the records. The busy signals of four parts run into one
 * comparison, which announces only a change of the combined state. Quitting is a chain of
 * callbacks: recording, analysis, deletions and saves are waited for one after the other, and the
 * caller's callback comes last.
 */
#include "Meetings/Store/MeetingHub.h"

#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Platform/StandardLocations.h"
#include "Platform/UserAccount.h"

#include <QLocale>
#include <QMetaObject>
#include <QPointer>

namespace korvel {

namespace {

// The account database is read once, by the record keeper's load on its worker.
QString accountFullNameReadOnce()
{
    // A function-local static is initialised once, even with several threads calling; a name
    // changed later shows only after a restart.
    static const QString name = accountFullName();
    return name;
}

} // namespace

QString meetingStoreLibraryDirectory(const QString& desktopFileName)
{
    // The match is exact and case-sensitive; any other name, an empty one included, gets the
    // default folder.
    if (desktopFileName == QStringLiteral("app.korvel.sandbox"))
        return dataHomeDirectory() + QStringLiteral("/Korvel Sandbox/Meetings");
    return defaultMeetingLibraryDirectory();
}

MeetingHub::MeetingHub(MeetingStoreParts parts, QObject* parent) : MeetingStore(parent)
{
    // Creation order matters from here on: each later constructor dereferences pointers set above
    // it, so moving one up would dereference a null pointer.
    m_records = std::make_unique<MeetingRecordKeeper>(
        parts.directory, std::move(parts.trashItem),
        parts.accountName ? std::move(parts.accountName) : std::function<QString()>(accountFullNameReadOnce), parts.scheduler);
    // The fallback asks for the system locale at each call instead of fixing it at construction.
    m_processing = std::make_unique<MeetingAnalysisQueue>(MeetingAnalysisQueueParts{
        *m_records, std::move(parts.analyzer),
        parts.systemLocale ? std::move(parts.systemLocale)
                           : std::function<QString()>([] { return QLocale::system().name(); }),
        parts.defaults});
    m_recording = std::make_unique<MeetingRecorder>(MeetingRecorderParts{
        *m_records, *m_processing, std::move(parts.capture), parts.clock, parts.scheduler, std::move(parts.makeLive),
        std::move(parts.vocabularyNames), std::move(parts.openLink)});
    m_calls = std::make_unique<MeetingCallWatcher>(*m_records, *m_recording, parts.clock, parts.scheduler);
    m_player = std::make_unique<MeetingPlayer>(
        MeetingPlayerParts{std::move(parts.playbackOutput), parts.clock, parts.scheduler, *m_records, *m_recording});
    m_list = std::make_unique<SavedMeetingList>(*m_records, *m_recording, *m_processing, parts.defaults);
    m_actions = std::make_unique<MeetingActionReminders>(*m_records, parts.reminders);

    connect(m_records.get(), &MeetingRecordKeeper::recordsStored, m_actions.get(),
            &MeetingActionReminders::observeLinkedReminderIDs);
    // A meeting being played has to fall silent before its audio goes. When the notes are kept,
    // their action items remain, so the reminders part is not told of a removal.
    connect(m_list.get(), &SavedMeetingList::removing, this, [this](const QUuid& id, bool keepingNotes) {
        if (m_player->playingMeetingID() == id)
            m_player->stopPlayback();
        if (!keepingNotes)
            m_actions->meetingRemoved(id);
    });
    connect(m_records.get(), &MeetingRecordKeeper::busyMayHaveChanged, this, &MeetingHub::busyMayHaveChanged);
    connect(m_processing.get(), &MeetingAnalysisQueue::busyMayHaveChanged, this, &MeetingHub::busyMayHaveChanged);
    connect(m_recording.get(), &MeetingRecorder::busyMayHaveChanged, this, &MeetingHub::busyMayHaveChanged);
    connect(m_list.get(), &SavedMeetingList::busyMayHaveChanged, this, &MeetingHub::busyMayHaveChanged);
    // Queued, so loading starts from the event loop after this constructor has returned, and the
    // creator can connect to the signals first.
    QMetaObject::invokeMethod(m_records.get(), &MeetingRecordKeeper::load, Qt::QueuedConnection);
}

MeetingHub::~MeetingHub() = default;

bool MeetingHub::isBusyForUpdate() const
{
    return m_recording->isBusy() || m_processing->isBusy() || m_records->isBusy() || m_list->isBusy();
}

void MeetingHub::busyMayHaveChanged()
{
    // With two parts busy, the end of one leaves the result true and nothing is emitted; the end
    // of the second turns it false and emits once.
    const bool busy = isBusyForUpdate();
    if (busy == m_wasBusyForUpdate)
        return;
    // Stored before the signal, so a slot that leads back here compares with the new state.
    m_wasBusyForUpdate = busy;
    emit isBusyForUpdateChanged();
}

void MeetingHub::prepareToQuit(std::function<void()> done)
{
    m_records->setQuitting();
    m_processing->stopForQuit();
    // The hub may be destroyed during any of the waits. Each step then goes straight to `done`, so
    // the caller still gets its answer.
    QPointer<MeetingHub> self(this);
    m_recording->stopForQuit([self, done] {
        if (!self)
            return done();
        self->m_processing->whenIdle([self, done] {
            if (!self)
                return done();
            self->m_list->whenDeleted([self, done] {
                if (!self)
                    return done();
                // The last chance for records whose saves failed.
                self->m_records->saveUnsavedAgain();
                // Asked for after the retry above, so the wait covers those saves too.
                self->m_records->whenSaved([self, done] {
                    if (self)
                        self->m_player->stopPlayback();
                    done();
                });
            });
        });
    });
}

} // namespace korvel

#include "moc_MeetingHub.cpp"
