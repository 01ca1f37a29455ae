/*
 * Builds the stores through the factory, then ties them together and works out what the rail
 * shows. Construction order matters: stores first, then the catalogue, speech settings, recording
 * guards and subscriptions, and last the live activity and the meeting schedule, which rely on the
 * rest. Store signals feed the list of modules with content, preference changes feed the speech
 * language or a redraw, and both content and appearance changes reach listeners through one
 * changed() signal. Helpers needed later are made on first use and kept.
 */
#include "App/Model/KorvelModel.h"

#include "App/Model/KorvelAgendaHooks.h"
#include "App/Model/KorvelCatalog.h"
#include "App/Model/KorvelReminderHooks.h"
#include "App/Model/PreferencesSubscription.h"
#include "App/Model/StoreFactory.h"
#include "App/Rail/Activity/DockActivity.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Calculator/CalculatorStore.h"
#include "Modules/Calendar/CalendarStore.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Modules/FileTray/FileTrayStore.h"
#include "Modules/Media/MediaStore.h"
#include "Modules/ModuleID.h"
#include "Modules/Notes/NotesStore.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Modules/Reminders/RemindersStore.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <QPointer>
#include <QtGlobal>

#include <algorithm>

namespace korvel {

namespace {

// The part of the preferences the rail draws from: which modules, in which order, in which colours.
bool sameRailAppearance(const KorvelPreferences::Values& a, const KorvelPreferences::Values& b)
{
    return a.orderedIDs == b.orderedIDs && a.enabledIDs == b.enabledIDs && a.iconStyle == b.iconStyle
        && a.surfaceStyle == b.surfaceStyle && a.iconColors == b.iconColors;
}

bool sameSpeechSettings(const KorvelPreferences::Values& a, const KorvelPreferences::Values& b)
{
    return a.transcriptionLanguage == b.transcriptionLanguage
        && a.recorderAutoTranscribe == b.recorderAutoTranscribe;
}

} // namespace

KorvelModel::KorvelModel(UserDefaults& defaults, std::unique_ptr<StoreFactory> factory, const Clock& clock,
                         QObject* parent)
    : QObject(parent),
      m_factory(std::move(factory)),
      m_defaults(defaults),
      m_clock(clock)
{
    m_calculator = m_factory->makeCalculator();
    m_notes = m_factory->makeNotes();
    m_reminders = m_factory->makeReminders(m_defaults);
    m_calendar = m_factory->makeCalendar(m_defaults, m_clock.now());
    // The clipboard opens the history database before the recorder does: the one that keeps
    // an unreadable database aside is the one that tells the user.
    m_clipboard = m_factory->makeClipboard();
    m_recorder = m_factory->makeRecorder();
    m_media = m_factory->makeMedia();
    m_tray = m_factory->makeFileTray();
    m_preferences = std::make_unique<KorvelPreferences>(defaults);
    // Takes the reminders store by reference, so it comes after makeReminders(); m_reminders is
    // also declared before m_meetings and therefore outlives it.
    m_meetings = m_factory->makeMeetings(m_defaults, *m_reminders);
    m_meetingRecording = m_factory->makeMeetingRecording(defaults);

    for (KorvelModule& row : korvelCatalog())
        registerModule(std::move(row));

    const KorvelPreferences::Values& values = m_preferences->values();
    configureSpeech(values.transcriptionLanguage, values.recorderAutoTranscribe);
    installGuards();
    linkMeetingToRecorder();
    subscribeToPreferences();
    subscribeToContent();

    // makeActivity() receives this model and reads its stores, so this call has to follow the make
    // calls above. The schedule starts last, when the guards between the two kinds of recording
    // are already in place.
    activity();
    meetingSchedule().start();
}

// Members left after the body go in reverse order of declaration: the activity before the stores
// it refers to, the schedule before the meeting store, and the factory last, since it owns the
// link opener that some of them use.
KorvelModel::~KorvelModel()
{
    // The hooks hold plain references to the meeting store and the recording preferences, so they
    // go while both still exist.
    m_agendaHooks.reset();
    // Pipelines go first, so no store change reaches a half-destroyed model.
    m_contentSubscription.reset();
    m_preferencesSubscription.reset();
    m_recorderPreferencesSubscription.reset();
    m_meetingSubscription.reset();
}

MeetingScheduledRecordingController& KorvelModel::meetingSchedule()
{
    if (!m_meetingSchedule)
        m_meetingSchedule = m_factory->makeMeetingSchedule(*m_meetings, *m_meetingRecording);
    return *m_meetingSchedule;
}

MeetingNotesAvailability& KorvelModel::meetingNotesAvailability()
{
    if (!m_meetingNotesAvailability)
        m_meetingNotesAvailability = m_factory->makeMeetingNotesAvailability();
    return *m_meetingNotesAvailability;
}

MeetingDetailServices& KorvelModel::meetingDetailServices()
{
    if (!m_meetingDetailServices) {
        m_meetingDetailServices = m_factory->makeMeetingDetailServices();
        // A raw pointer is handed over; m_meetingNotesAvailability is declared before the services
        // and so is destroyed after them.
        m_meetingDetailServices->setNotesAvailability(&meetingNotesAvailability());
    }
    return *m_meetingDetailServices;
}

std::shared_ptr<LanguageModelClient> KorvelModel::languageModel() { return m_factory->languageModel(); }

DockActivity& KorvelModel::activity()
{
    if (!m_activity)
        m_activity = m_factory->makeActivity(*this);
    return *m_activity;
}

KorvelAgendaHooks& KorvelModel::agendaHooks()
{
    if (!m_agendaHooks)
        m_agendaHooks = std::make_unique<KorvelAgendaHooks>(*m_calendar, *m_meetings, *m_meetingRecording, &activity(),
                                                            m_factory->linkOpener(), m_clock);
    return *m_agendaHooks;
}

void KorvelModel::registerModule(KorvelModule module)
{
    const bool duplicate = std::any_of(m_catalog.begin(), m_catalog.end(),
                                       [&](const KorvelModule& row) { return row.id == module.id; });
    if (duplicate)
        qFatal("Module catalogue already holds a module with id \"%s\"", qPrintable(module.id));
    m_catalog.push_back(std::move(module));
}

std::vector<KorvletDescriptor> KorvelModel::descriptors() const
{
    std::vector<KorvletDescriptor> result;
    result.reserve(m_catalog.size());
    for (const KorvelModule& row : m_catalog)
        result.push_back(KorvletDescriptor::from(row));
    return result;
}

// Walks the user's order rather than the catalogue's. With orderedIDs notes, calendar, media and
// enabledIDs calendar and notes, the result is notes, then calendar. An id without a catalogue row
// is dropped, so stored preferences may name modules that do not exist.
std::vector<KorvelModule> KorvelModel::modules() const
{
    const KorvelPreferences::Values& values = m_preferences->values();
    std::vector<KorvelModule> result;
    for (const QString& id : values.orderedIDs) {
        if (!values.enabledIDs.contains(id))
            continue;
        auto row = std::find_if(m_catalog.begin(), m_catalog.end(),
                                [&](const KorvelModule& module) { return module.id == id; });
        if (row == m_catalog.end())
            continue;
        KorvelModule shown = *row;
        shown.accent = m_preferences->color(id, row->accent);
        result.push_back(std::move(shown));
    }
    return result;
}

// Follows the active meeting id to its record and the record to its event. It is not a pure query:
// choosing the agenda also moves the calendar's focus to the event.
std::optional<QString> KorvelModel::meetingRecordingDestination(const std::optional<QString>& unless)
{
    const std::optional<QUuid> activeID = m_meetings->recording().activeMeetingID();
    if (!activeID)
        return std::nullopt;
    const QList<MeetingRecord>& records = m_meetings->list().records();
    auto record = std::find_if(records.begin(), records.end(),
                               [&](const MeetingRecord& candidate) { return candidate.id == *activeID; });
    if (record == records.end())
        return std::nullopt;
    const MeetingEventContext& event = record->event;

    // A calendar meeting needs a start and at least one of the two identifiers; a record with an
    // identifier but no start is treated as a plain capture.
    if (event.occurrenceStart && (event.calendarItemIdentifier || event.externalIdentifier)) {
        // Tested before focus(), so a caller that excludes the agenda leaves its focus untouched.
        // A nullopt in `unless` matches neither module.
        if (unless == ModuleID::calendar)
            return std::nullopt;
        m_calendar->focus({event.calendarItemIdentifier, event.externalIdentifier, *event.occurrenceStart},
                          m_clock.now());
        return QString(ModuleID::calendar);
    }

    if (unless == ModuleID::recorder)
        return std::nullopt;
    const std::vector<KorvelModule> shown = modules();
    const bool captureShown = std::any_of(shown.begin(), shown.end(),
                                          [](const KorvelModule& module) { return module.id == ModuleID::recorder; });
    if (!captureShown)
        return std::nullopt;
    return QString(ModuleID::recorder);
}

void KorvelModel::configureSpeech(const QString& language, bool autoTranscribe)
{
    m_recorder->configure(language, autoTranscribe);
    m_meetings->processing().configure(language);
}

// Each guard asks the other store whenever it is called, so no shared flag has to be kept in step.
// The weak pointers matter at teardown: the meeting store is destroyed before the recorder, and a
// guard whose other side is gone allows the start.
void KorvelModel::installGuards()
{
    QPointer<MeetingStore> meetings = m_meetings.get();
    m_recorder->setCanStartRecording([meetings] {
        if (!meetings)
            return true;
        // Starting and stopping count as busy too, so the recorder cannot slip in before
        // isRecording() turns true or while a meeting is still being wound up.
        return !(meetings->recording().isRecording() || meetings->recording().isStarting() || meetings->recording().isStopping());
    });

    QPointer<RecorderStore> recorder = m_recorder.get();
    m_meetings->recording().setCanStartRecording([recorder] {
        if (!recorder)
            return true;
        return !(recorder->isRecording() || recorder->isStartingRecording());
    });
}

void KorvelModel::linkMeetingToRecorder()
{
    m_meetingSubscription = std::make_unique<QObject>();
    QPointer<RecorderStore> recorder = m_recorder.get();
    MeetingStore* meetings = m_meetings.get();
    auto copy = [recorder, meetings] {
        if (!recorder)
            return;
        recorder->setHasMeetingRecording(meetings->recording().activeMeetingID().has_value());
        recorder->setMeetingElapsed(meetings->recording().elapsed());
    };
    connect(&meetings->recording(), &MeetingRecordingControl::activeMeetingIDChanged, m_meetingSubscription.get(), copy);
    connect(&meetings->recording(), &MeetingRecordingControl::elapsedChanged, m_meetingSubscription.get(), copy);
    copy();
}

// Two subscriptions with separate comparisons: a new icon colour concerns the first, which emits
// changed(), and a new transcription language the second, which reconfigures the stores without a
// redraw.
void KorvelModel::subscribeToPreferences()
{
    QPointer<KorvelModel> self = this;
    m_preferencesSubscription = std::make_unique<PreferencesSubscription>(
        *m_preferences, sameRailAppearance, [self](const KorvelPreferences::Values&) {
            if (self)
                emit self->changed();
        });
    m_recorderPreferencesSubscription = std::make_unique<PreferencesSubscription>(
        *m_preferences, sameSpeechSettings, [self](const KorvelPreferences::Values& values) {
            if (self)
                self->configureSpeech(values.transcriptionLanguage, values.recorderAutoTranscribe);
        });
}

// The ids come out in a fixed order, which lets subscribeToContent() compare old and new as plain
// lists. Two clipboard entries and one note give clipboard, notes. Meeting records count towards
// the recorder even with no voice recordings.
QStringList KorvelModel::currentContent() const
{
    QStringList ids;
    if (m_recorder->recordingCount() > 0 || m_recorder->isRecording() || m_recorder->isTranscribing()
        || !m_meetings->list().records().isEmpty())
        ids.append(ModuleID::recorder);
    if (m_clipboard->count() > 0)
        ids.append(ModuleID::clipboard);
    if (m_tray->fileCount() > 0)
        ids.append(ModuleID::files);
    if (m_notes->noteCount() > 0)
        ids.append(ModuleID::notes);
    return ids;
}

void KorvelModel::subscribeToContent()
{
    m_contentSubscription = std::make_unique<QObject>();
    // The connections below end with this context object, which the destructor resets. A store
    // read in currentContent() needs its signal connected here.
    QObject* context = m_contentSubscription.get();
    // Going from no files to one changes the list and emits; going from one to two leaves it equal
    // and stays silent. The new list is stored before the signal, so listeners that read
    // modulesWithContent() see it.
    auto update = [this] {
        QStringList ids = currentContent();
        if (ids == m_modulesWithContent)
            return;
        m_modulesWithContent = std::move(ids);
        emit changed();
    };
    connect(m_recorder.get(), &RecorderStore::recordingsChanged, context, update);
    connect(m_recorder.get(), &RecorderStore::isRecordingChanged, context, update);
    connect(m_recorder.get(), &RecorderStore::isTranscribingChanged, context, update);
    connect(&m_meetings->list(), &MeetingList::recordsChanged, context, update);
    connect(m_clipboard.get(), &ClipboardStore::countChanged, context, update);
    connect(m_tray.get(), &FileTrayStore::filesChanged, context, update);
    connect(m_notes.get(), &NotesStore::notesChanged, context, update);
    update();
}

// The lookup holds the meeting store weakly instead of the model, so hooks that outlive the store
// find no link.
RemindersMeetingHooks KorvelModel::remindersMeetingHooks() const
{
    return makeRemindersMeetingHooks(
        [meetings = QPointer<MeetingStore>(m_meetings.get())](const QString& reminderID)
            -> std::optional<MeetingActionReminderLink> {
            if (!meetings)
                return std::nullopt;
            return meetings->actions().linkedAction(reminderID);
        });
}

} // namespace korvel

#include "moc_KorvelModel.cpp"
