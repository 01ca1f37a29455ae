/*
 * Turns store changes and timer ticks into one chosen peek: an input updates a glyph or the
 * agenda, may announce its module and, where the peek can be affected, runs updatePeek(), which
 * expires the notice, picks the peek and sets the tick rate. A notice is a module's timed claim to
 * the peek; modules set to persist also queue in m_persistentNotices and can peek after it ends.
 * The setters signal only real changes, so the same steps can be rerun freely. State must be
 * stored before announce() or updatePeek(), since both read it at once.
 */
#include "App/Rail/Activity/DockActivityModel.h"

#include "Meetings/Store/MeetingStore.h"
#include "Modules/Calendar/CalendarStore.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Modules/FileTray/FileTrayStore.h"
#include "Modules/ModuleID.h"

#include <algorithm>
#include <chrono>

namespace korvel {

namespace {

using namespace std::chrono_literals;

constexpr Duration kTickInterval = 1s;
constexpr double kCalendarRefreshInterval = 30;
// Matches kCalendarRefreshInterval, which is how far needsSecondTicks() looks ahead; with a longer
// quiet tick, an event or alarm could fall due between two ticks and be shown late.
constexpr Duration kQuietTickInterval = 30s;
// A quiet tick may come a little early; it still refreshes the calendar.
constexpr double kRefreshTolerance = 0.5;

const QString kCalendar = ModuleID::calendar;
const QString kRecorder = ModuleID::recorder;
const QString kMedia = ModuleID::media;
const QString kFiles = ModuleID::files;
const QString kClipboard = ModuleID::clipboard;
const QString kReminders = ModuleID::reminders;

// Before `until`; a missing end counts as the distant past.
bool before(ReferenceDate now, const std::optional<ReferenceDate>& until)
{
    return until && now < *until;
}

} // namespace

// Members are built in the order the header declares them, so m_settings must stay declared ahead
// of m_agenda and m_mediaQualifier, which are built from it.
DockActivityModel::DockActivityModel(DockActivityStores stores, std::unique_ptr<DockActivitySettings> settings,
                                     std::function<void()> playMeetingChime,
                                     std::unique_ptr<ReminderAlertState> alerts, const Clock& clock,
                                     Scheduler& scheduler, QObject* parent)
    : DockActivity(parent),
      m_calendar(stores.calendar),
      m_meetings(&stores.meetings),
      m_settings(std::move(settings)),
      m_playMeetingChime(std::move(playMeetingChime)),
      m_reminderAlertState(std::move(alerts)),
      m_clock(clock),
      m_scheduler(scheduler),
      m_agenda(*m_settings),
      m_mediaQualifier(*m_settings, scheduler),
      m_reminderSource(stores.reminders ? std::make_unique<DockReminderSource>(*stores.reminders) : nullptr),
      m_recorderSource(stores.recorder),
      m_meetingSource(stores.meetings),
      m_mediaSource(stores.media, scheduler),
      m_fileSource(stores.tray, &FileTrayStore::fileCount, &FileTrayStore::filesChanged,
                   &FileTrayStore::additionRevisionChanged),
      m_clipboardSource(stores.clipboard, &ClipboardStore::count, &ClipboardStore::countChanged,
                        &ClipboardStore::captureRevisionChanged)
{
    subscribe();
    // The first tick, a second from now, refreshes the calendar; pace() waits for it.
    m_tickInterval = kTickInterval;
    m_timer = m_scheduler.every(kTickInterval, [this] { tick(now()); });
}

DockActivityModel::~DockActivityModel() = default;

// Every input is delivered once now and then on each change, in this order.
void DockActivityModel::subscribe()
{
    // Each source is connected before its start(), which delivers the current state; a later
    // connection would miss that first delivery.
    if (m_reminderSource) {
        connect(m_reminderSource.get(), &DockReminderSource::changed, this, &DockActivityModel::reminderInput);
        m_reminderSource->start();
    }

    connect(&m_calendar, &CalendarStore::nextEventChanged, this, &DockActivityModel::nextEventInput);
    nextEventInput();

    connect(&m_recorderSource, &DockRecorderSource::changed, this, &DockActivityModel::recorderActivity);
    m_recorderSource.start();

    connect(&m_meetingSource, &DockMeetingSource::recordingChanged, this, &DockActivityModel::setMeetingRecording);
    connect(&m_meetingSource, &DockMeetingSource::attentionChanged, this, &DockActivityModel::setMeetingAttention);
    m_meetingSource.start();

    connect(&m_mediaSource, &DockMediaSource::glyphChanged, this,
            [this](const DockGlyphActivity& glyph) { setGlyph(glyph, kMedia); });
    connect(&m_mediaSource, &DockMediaSource::stopped, this, &DockActivityModel::playbackStopped);
    connect(&m_mediaSource, &DockMediaSource::playbackChanged, this, &DockActivityModel::playbackChanged);
    connect(&m_mediaQualifier, &RailMediaQualifier::qualified, this, [this] { announce(kMedia); });
    m_mediaSource.start();

    connect(&m_fileSource, &DockCountSource::countChanged, this, [this](int count) { countInput(count, kFiles); });
    connect(&m_fileSource, &DockCountSource::announced, this, [this] { announce(kFiles); });
    m_fileSource.start();

    connect(&m_clipboardSource, &DockCountSource::countChanged, this,
            [this](int count) { countInput(count, kClipboard); });
    connect(&m_clipboardSource, &DockCountSource::announced, this, [this] { announce(kClipboard); });
    m_clipboardSource.start();

    // The settings, a turn of the event loop later, so the new value is stored by then.
    connect(m_settings.get(), &DockActivitySettings::changed, this, &DockActivityModel::preferencesChanged,
            Qt::QueuedConnection);
}

void DockActivityModel::setGlyph(const DockGlyphActivity& glyph, const QString& moduleID)
{
    auto existing = m_glyphs.find(moduleID);
    if (existing != m_glyphs.end() && existing->second == glyph)
        return;
    m_glyphs.insert_or_assign(moduleID, glyph);
    emit glyphsChanged();
}

void DockActivityModel::setNotice(const QString& moduleID, std::optional<ReferenceDate> until)
{
    // Stored before the comparison, so a repeated announcement by the same module prolongs its
    // notice without a signal.
    m_noticeUntil = until;
    if (m_noticeID == moduleID)
        return;
    m_noticeID = moduleID;
    emit noticeIDChanged();
}

void DockActivityModel::setPeek(const QString& moduleID)
{
    if (m_peekID == moduleID)
        return;
    m_peekID = moduleID;
    emit peekIDChanged();
}

void DockActivityModel::setDueReminderIDs(QStringList ids)
{
    if (m_dueReminderIDs == ids)
        return;
    m_dueReminderIDs = std::move(ids);
    emit dueReminderIDsChanged();
}

void DockActivityModel::setDraggingFiles(bool dragging)
{
    if (m_isDraggingFiles == dragging)
        return;
    m_isDraggingFiles = dragging;
    emit isDraggingFilesChanged();
    updatePeek(now());
}

void DockActivityModel::setPeekHovered(bool hovered)
{
    if (m_isPeekHovered == hovered)
        return;
    m_isPeekHovered = hovered;
    emit isPeekHoveredChanged();
    updatePeek(now());
}

// MARK: Inputs

void DockActivityModel::recorderActivity(const DockVoiceRecording& activity)
{
    if (activity.isRecording) {
        // Only the start announces; later changes of elapsed time or pause refresh the glyph
        // without renewing the notice. m_isRecording is set before announce(), because
        // choosePeek() reads it.
        const bool wasRecording = m_isRecording;
        m_isRecording = true;
        setGlyph(DockGlyphActivity::recording(activity.elapsed, activity.isPaused), kRecorder);
        if (!wasRecording)
            announce(kRecorder);
    } else {
        m_isRecording = false;
        m_dismissals.recordingEnded();
        setGlyph(DockGlyphActivity::idle(), kRecorder);
        clearNotice(kRecorder);
    }
    updatePeek(now());
}

void DockActivityModel::countInput(int count, const QString& moduleID)
{
    // A count of 3 gives a badge of 3, while 0 gives idle and ends the notice. Positive counts
    // leave the peek alone, since choosePeek() does not look at counts.
    setGlyph(count >= 1 ? DockGlyphActivity::badge(count) : DockGlyphActivity::idle(), moduleID);
    if (count == 0) {
        clearNotice(moduleID);
        updatePeek(now());
    }
}

void DockActivityModel::playbackStopped()
{
    m_mediaQualifier.stop();
    m_dismissals.playbackStopped();
    clearNotice(kMedia);
    updatePeek(now());
}

void DockActivityModel::playbackChanged(const DockMediaPlayback& playback)
{
    m_mediaQualifier.change(playback);
    m_dismissals.playbackChanged(playback);
    clearNotice(kMedia);
    updatePeek(now());
}

void DockActivityModel::preferencesChanged()
{
    m_mediaQualifier.settingsChanged();
    const ReferenceDate time = now();
    updateCalendar(time);
    updatePeek(time);
}

void DockActivityModel::tick(ReferenceDate now)
{
    // The first tick has no earlier refresh and so reloads. After that 29.5 s is enough: a quiet
    // tick at 29.8 s reloads, where a strict 30 s would put it off to the next one, near 60 s.
    if (!m_lastCalendarRefresh
        || now.secondsSince(*m_lastCalendarRefresh) >= kCalendarRefreshInterval - kRefreshTolerance) {
        m_lastCalendarRefresh = now;
        if (m_calendar.updateCurrentDate(now))
            m_calendar.reloadSelectedDayEvents();
        m_calendar.reloadUpcomingEvent(now);
    }
    // The order matters: the agenda feeds the choice of peek, the peek must be settled before
    // updateReminders(), which presents nothing while one shows, and pace() comes last to take in
    // a notice raised on the way.
    updateCalendar(now);
    updatePeek(now);
    updateReminders(now);
    pace(now);
}

void DockActivityModel::pace(ReferenceDate now)
{
    // Until the first tick has refreshed the calendar, inputs may not slow the timer; the quiet
    // interval would put off that first reload.
    if (!m_lastCalendarRefresh)
        return;
    const Duration interval = needsSecondTicks(now) ? kTickInterval : kQuietTickInterval;
    // A new timer starts its interval afresh, so replacing it on every input could keep pushing
    // the tick away.
    if (interval == m_tickInterval)
        return;
    m_tickInterval = interval;
    m_timer = m_scheduler.every(interval, [this] { tick(this->now()); });
}

bool DockActivityModel::needsSecondTicks(ReferenceDate now) const
{
    if (m_noticeUntil)
        return true;
    const ReferenceDate horizon = now.addingSeconds(kCalendarRefreshInterval);
    if (m_agenda.changesBySecond(now, horizon))
        return true;
    // There is no lower bound, so a listed alarm already past keeps the ticks at one a second, and
    // a reminder waiting for the peek to clear is soon tried again. With now at 100 s, alarms at
    // 90 s and 130 s count and one at 131 s does not.
    return std::any_of(m_reminderSnapshots.begin(), m_reminderSnapshots.end(),
                       [&](const ReminderDueSnapshot& snapshot) { return snapshot.alarmDate <= horizon; });
}

// MARK: Agenda

void DockActivityModel::nextEventInput()
{
    m_agenda.setNextEvent(m_calendar.nextEvent());
    const ReferenceDate time = now();
    updateCalendar(time);
    updatePeek(time);
}

void DockActivityModel::updateCalendar(ReferenceDate now)
{
    const RailAgenda::Update update = m_agenda.update(now);
    if (update.approachingEvent)
        m_dismissals.eventApproaching(*update.approachingEvent);
    // The chime does not depend on the peek policy: it needs the module enabled and the sound
    // setting on, so it also plays where calendar peeks are off.
    if (update.reached) {
        announce(kCalendar);
        if (isEnabled(kCalendar) && m_settings->meetingSoundEnabled() && m_playMeetingChime)
            m_playMeetingChime();
    }
    setGlyph(update.glyph, kCalendar);
}

void DockActivityModel::setMeetingRecording(std::optional<QUuid> id, double elapsed, bool isPaused)
{
    const RailAgenda::RecordingChange change = m_agenda.setMeetingRecording(id, elapsed, isPaused);
    if (change.started) {
        m_dismissals.meetingStarted();
        announce(kCalendar);
    }
    if (change.ended)
        clearNotice(kCalendar);
    const ReferenceDate time = now();
    updateCalendar(time);
    updatePeek(time);
}

void DockActivityModel::setMeetingAttention(std::optional<MeetingDetectedCall> callOffer,
                                            std::optional<ReferenceDate> stopDeadline)
{
    const RailAgenda::AttentionChange change = m_agenda.setMeetingAttention(std::move(callOffer), stopDeadline);
    const auto& offer = m_agenda.callOffer();
    m_dismissals.attentionChanged(offer ? std::optional<ReferenceDate>(offer->startedAt) : std::nullopt,
                                  m_agenda.stopDeadline().has_value());
    const ReferenceDate time = now();
    updateCalendar(time);
    // While a meeting is recorded nothing is announced here, as choosePeek() ranks a stop deadline
    // above notices by itself. A withdrawal clears the notice only when neither a recording nor an
    // approaching event can still account for it.
    if (change.raised && !m_agenda.meetingRecordingID())
        announce(kCalendar);
    if (change.withdrawn && !m_agenda.meetingRecordingID() && !m_agenda.isApproaching())
        clearNotice(kCalendar);
    updatePeek(time);
}

// MARK: Reminders

void DockActivityModel::reminderInput(const std::vector<ReminderDueSnapshot>& snapshots, bool isLoading)
{
    m_reminderSourceIsLoading = isLoading;
    updateReminderAlarms(snapshots, now());
}

void DockActivityModel::updateReminderAlarms(std::vector<ReminderDueSnapshot> snapshots, ReferenceDate now)
{
    m_reminderSnapshots = std::move(snapshots);
    if (m_reminderAlertState)
        m_reminderAlertState->update(m_reminderSnapshots, now);
    QStringList remaining = m_dueReminderIDs;
    // A presented id stays only while its alarm is listed and due. With A and B presented, moving
    // A's alarm to later leaves B and the notice; removing B as well ends the notice.
    remaining.removeIf([&](const QString& id) {
        return std::none_of(m_reminderSnapshots.begin(), m_reminderSnapshots.end(),
                            [&](const ReminderDueSnapshot& s) { return s.id == id && s.alarmDate <= now; });
    });
    setDueReminderIDs(std::move(remaining));
    if (m_dueReminderIDs.isEmpty())
        clearNotice(kReminders);
    // Runs before updateReminders(), so that an ended notice frees the peek and another due
    // reminder can be presented in the same pass.
    updatePeek(now);
    updateReminders(now);
}

void DockActivityModel::updateReminders(ReferenceDate now)
{
    // The set counts a repeated id once: two due alarms of A and one of B give a badge of 2.
    QSet<QString> dueIDs;
    for (const ReminderDueSnapshot& snapshot : m_reminderSnapshots) {
        if (snapshot.alarmDate <= now)
            dueIDs.insert(snapshot.id);
    }
    const int count = int(dueIDs.size());
    setGlyph(count >= 1 ? DockGlyphActivity::badge(count) : DockGlyphActivity::idle(), kReminders);

    // A due reminder waits instead of replacing a shown peek, and each tick tries again. The badge
    // above is set whatever these checks say.
    if (m_reminderSourceIsLoading || !m_reminderAlertState || !isEnabled(kReminders) || !allowsPeek(kReminders)
        || !m_peekID.isEmpty())
        return;
    // Asking the rails whether a peek may show queries the display: only when one is due.
    std::vector<ReminderDueSnapshot> due = m_reminderAlertState->dueReminders(now, true, false);
    if (due.empty() || !m_canPresentReminder())
        return;
    const std::vector<ReminderDueSnapshot> presented = m_reminderAlertState->markPresented(due, now);
    if (presented.empty())
        return;
    QStringList ids;
    for (const ReminderDueSnapshot& snapshot : presented) {
        if (!ids.contains(snapshot.id))
            ids.append(snapshot.id);
    }
    setDueReminderIDs(std::move(ids));
    announce(kReminders);
}

// MARK: Peek and notice arbitration

void DockActivityModel::announce(const QString& moduleID)
{
    const ReferenceDate now = this->now();
    m_dismissals.announced(moduleID);
    if (!isEnabled(moduleID) || !allowsPeek(moduleID))
        return;
    // Removing before appending moves the module to the newest place without a duplicate: files,
    // media, files leaves media, files. This comes before the calendar check, so a persistent
    // module held back by a calendar notice can still peek afterwards, while the announcement of a
    // brief one is dropped.
    if (isPersistent(moduleID)) {
        m_persistentNotices.removeAll(moduleID);
        m_persistentNotices.append(moduleID);
    }
    if (m_noticeID == kCalendar && moduleID != kCalendar && before(now, m_noticeUntil))
        return;
    double duration = m_settings->peekDuration();
    // The negated test also catches NaN, which becomes 1; a setting of 0.2 gives 1 s and 5 stays
    // 5.
    if (!(duration >= 1))
        duration = 1;
    setNotice(moduleID, now.addingSeconds(duration));
    updatePeek(now);
}

void DockActivityModel::clearNotice(const QString& moduleID)
{
    // Ends the notice only if this module holds it and leaves the peek as it is, so callers
    // recompute the peek afterwards.
    m_persistentNotices.removeAll(moduleID);
    if (m_noticeID == moduleID)
        setNotice(QString(), std::nullopt);
}

void DockActivityModel::acknowledgeNotice(const QString& moduleID)
{
    m_persistentNotices.removeAll(moduleID);
    clearNotice(moduleID);
    updatePeek(now());
}

void DockActivityModel::updatePeek(ReferenceDate now)
{
    m_persistentNotices.removeIf([this](const QString& id) { return !isEnabled(id) || !isPersistent(id); });
    if (const QString notice = m_noticeID; !notice.isEmpty() && (!isEnabled(notice) || !allowsPeek(notice)))
        clearNotice(notice);
    // A notice that has run out stays while the pointer is over the very peek it shows; over
    // another module's peek it ends on time.
    if (!before(now, m_noticeUntil) && !(m_isPeekHovered && m_peekID == m_noticeID))
        setNotice(QString(), std::nullopt);
    if (!m_agenda.isActive())
        clearNotice(kCalendar);
    // Chosen after the steps above have removed what may no longer show; choosePeek() relies on
    // this, as it does not check the notice's module against the settings again.
    setPeek(choosePeek());
    pace(now);
}

QString DockActivityModel::choosePeek() const
{
    const RailPeekShowing now = showing();
    auto shows = [&](const QString& id) { return isEnabled(id) && !m_dismissals.isDismissed(id, now); };
    auto persists = [&](const QString& id) { return shows(id) && isPersistent(id); };
    const bool isRecordingMeeting = m_agenda.meetingRecordingID().has_value();

    // The tests run from highest to lowest priority and the first match wins. A file drag needs
    // only the module enabled, so it overrides both a dismissal and a policy of off.
    if (m_isDraggingFiles && isEnabled(kFiles))
        return kFiles;
    // A stop deadline shows even under a brief policy, while the two recording cases below need a
    // persistent one. They rank above notices, so with a persistent recorder running a clipboard
    // notice does not take the peek.
    if (isRecordingMeeting && m_agenda.stopDeadline() && shows(kCalendar) && allowsPeek(kCalendar))
        return kCalendar;
    if (isRecordingMeeting && persists(kCalendar))
        return kCalendar;
    if (m_isRecording && persists(kRecorder))
        return kRecorder;
    if (!m_noticeID.isEmpty() && !m_dismissals.isDismissed(m_noticeID, now))
        return m_noticeID;
    if (!isRecordingMeeting && m_agenda.callOffer() && persists(kCalendar))
        return kCalendar;
    if (m_agenda.isApproaching() && persists(kCalendar))
        return kCalendar;
    if (m_mediaQualifier.isQualified() && persists(kMedia))
        return kMedia;
    // Read backwards, so the module announced last wins.
    for (auto id = m_persistentNotices.crbegin(); id != m_persistentNotices.crend(); ++id) {
        if (persists(*id))
            return *id;
    }
    return {};
}

RailPeekShowing DockActivityModel::showing() const
{
    RailPeekShowing showing;
    showing.isRecording = m_isRecording;
    showing.meetingRecordingID = m_agenda.meetingRecordingID();
    showing.stopDeadline = m_agenda.stopDeadline();
    if (const auto& offer = m_agenda.callOffer())
        showing.callOfferedAt = offer->startedAt;
    showing.calendarIsApproaching = m_agenda.isApproaching();
    showing.announcedEvent = m_agenda.announcedEvent();
    showing.playback = m_mediaQualifier.playback();
    return showing;
}

void DockActivityModel::dismissPeek(const QString& moduleID)
{
    // Recorded while the offer is still in the agenda, because withdrawing it next may change what
    // is showing.
    m_dismissals.dismiss(moduleID, showing());
    // The offer is withdrawn only when no meeting is being recorded. The QPointer reads null once
    // the store is gone.
    if (moduleID == kCalendar && !m_agenda.meetingRecordingID() && m_agenda.callOffer() && m_meetings)
        m_meetings->callWatch().dismissCallOffer();
    m_persistentNotices.removeAll(moduleID);
    clearNotice(moduleID);
    emit dismissalsChanged();
    updatePeek(now());
}

bool DockActivityModel::isPeekDismissed(const QString& moduleID) const
{
    return m_dismissals.isDismissed(moduleID, showing());
}

void DockActivityModel::restorePeek(const QString& moduleID)
{
    if (!canManagePeek(moduleID))
        return;
    m_dismissals.restore(moduleID);
    emit dismissalsChanged();
    // The announcement gives the module a fresh notice, so a brief one shows again too, unless a
    // running calendar notice holds it back.
    announce(moduleID);
}

bool DockActivityModel::canManagePeek(const QString& moduleID) const
{
    if (!isEnabled(moduleID) || !allowsPeek(moduleID))
        return false;
    if (moduleID == kRecorder)
        return m_isRecording;
    if (moduleID == kCalendar)
        return m_agenda.isActive();
    if (moduleID == kMedia) {
        const auto& playback = m_mediaQualifier.playback();
        return m_mediaQualifier.isQualified() && playback && playback->isPlaying;
    }
    // For these modules a stored glyph with a positive count stands for activity; without an entry
    // the answer is false.
    if (moduleID == kFiles || moduleID == kClipboard || moduleID == kReminders) {
        auto glyph = m_glyphs.find(moduleID);
        return glyph != m_glyphs.end() && glyph->second.kind == DockGlyphActivity::Kind::count
            && glyph->second.count > 0;
    }
    return false;
}

} // namespace korvel

#include "moc_DockActivityModel.cpp"
