/*
 * Follows one store and turns its signals into the panel's own notifications, while the values QML
 * reads are computed from the store on each read. The panel itself keeps the tab, the open
 * detail's id, the passage target and the last seen recording ids; the list rows are the one
 * derived result that is stored. A change travels from a store signal to stateChanged, rowsChanged
 * or detailChanged, and rowsChanged refills the row model before QML reads the detail's row.
 * Actions go the other way: they look up the recording by its id text and hand it to the store,
 * whose signals then bring the result back.
 */
#include "Modules/Recorder/RecorderPanel.h"

#include "Core/FollowedObject.h"
#include "Core/Locale/DateFormatting.h"
#include "Core/Uuid.h"
#include "Modules/Recorder/RecorderLevels.h"
#include "Modules/Recorder/RecorderPanelRules.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <algorithm>

namespace korvel {

namespace {

// These strings are both the tab names given to QML and the values compared here. The header
// starts m_section with its own "Capture" literal, which has to stay equal to kCapture.
const QString kCapture = QStringLiteral("Capture");
const QString kLibrary = QStringLiteral("Library");
const QString kMeetings = QStringLiteral("Meetings");

// Keeps the store's order, so comparing two results also tells a reordered list from an unchanged
// one.
std::vector<QUuid> idsOf(const std::vector<RecorderRecording>& recordings)
{
    std::vector<QUuid> ids;
    ids.reserve(recordings.size());
    for (const RecorderRecording& recording : recordings)
        ids.push_back(recording.id);
    return ids;
}

} // namespace

double RecorderRules::barHeight(double sample, double height, bool isActive) const
{
    return recorderWaveformBarHeight(sample, height, isActive);
}

RecorderPanel::RecorderPanel(QObject* parent) : QObject(parent)
{
    // First, so the rows are current for everything that follows the change.
    connect(this, &RecorderPanel::rowsChanged, this, &RecorderPanel::publishRows);
    // detailRow() reads both the row model and the open detail, so either change announces it.
    // Slots run in the order they were connected, which puts publishRows ahead of this one.
    connect(this, &RecorderPanel::rowsChanged, this, &RecorderPanel::detailRowChanged);
    connect(this, &RecorderPanel::detailChanged, this, &RecorderPanel::detailRowChanged);
}

void RecorderPanel::setStore(RecorderPanelStore* store)
{
    // When this is false the panel leaves the connections and ids as they are and announces
    // nothing.
    if (!replaceFollowed(m_store, store, this))
        return;
    // Taken at once so that the new store's next recordingsChanged is compared with its own list.
    // Against an empty list, three existing recordings would count as growth and switch the panel
    // to the Library tab.
    m_recordingIDs = store ? idsOf(store->recordings()) : std::vector<QUuid>{};
    if (store) {
        const auto state = [this] { emit stateChanged(); };
        const auto rows = [this] { emit rowsChanged(); };
        const auto detail = [this] { emit detailChanged(); };
        // A braced list needs a single pointer type, so signals named through RecorderStore and
        // through RecorderPanelStore cannot share a loop.
        for (auto signal : {&RecorderStore::isRecordingChanged, &RecorderStore::isStartingRecordingChanged,
                            &RecorderStore::isPausedChanged, &RecorderStore::elapsedTimeChanged,
                            &RecorderStore::isTranscribingChanged})
            connect(store, signal, this, state);
        // Whether a recording runs also decides the enabled flags in the rows and in the detail,
        // not just the capture texts.
        connect(store, &RecorderStore::isRecordingChanged, this, rows);
        connect(store, &RecorderStore::isRecordingChanged, this, detail);
        connect(store, &RecorderStore::hasMeetingRecordingChanged, this, &RecorderPanel::meetingRecordingChanged);
        connect(store, &RecorderPanelStore::speechModelStateChanged, this, state);
        connect(store, &RecorderPanelStore::meterLevelsChanged, this, [this] { emit meterChanged(); });
        connect(store, &RecorderStore::recordingsChanged, this, &RecorderPanel::recordingsMayHaveChanged);
        // playbackChanged also announces playbackTime, so each reported position refills the rows
        // as well as refreshing the detail.
        for (auto signal : {&RecorderPanelStore::selectionChanged, &RecorderPanelStore::playbackChanged,
                            &RecorderPanelStore::transcribingRecordingChanged, &RecorderPanelStore::libraryErrorChanged}) {
            connect(store, signal, this, rows);
            connect(store, signal, this, detail);
        }
        connect(store, &RecorderPanelStore::queryChanged, this, rows);
        connect(store, &RecorderPanelStore::isLoadingChanged, this, rows);
        connect(store, &RecorderPanelStore::speechModelStateChanged, this, detail);
    }
    // Sent only after the ids and connections are in place, so that a view reading back sees the
    // new store, or empty values for null.
    emit storeChanged();
    emit stateChanged();
    emit rowsChanged();
    emit detailChanged();
}

void RecorderPanel::setHasMeetingContent(bool value)
{
    if (m_hasMeetingContent == value)
        return;
    m_hasMeetingContent = value;
    // Meetings is about to leave sections(), so it cannot stay selected. Neither Meetings nor
    // Capture shows a detail, which is why sectionChanged alone is enough here.
    if (!value && m_section == kMeetings)
        m_section = kCapture;
    emit sectionChanged();
}

// Tabs --------------------------------------------------------------------------------

QStringList RecorderPanel::sections() const
{
    QStringList list{kCapture, kLibrary};
    if (m_hasMeetingContent)
        list.append(kMeetings);
    return list;
}

void RecorderPanel::setSection(const QString& section)
{
    if (m_section == section)
        return;
    m_section = section;
    emit sectionChanged();
    // The detail shows only on the Library tab, so changing tabs can hide it even though
    // m_detailRecordingID stays the same.
    emit detailChanged();
}

void RecorderPanel::selectSection(const QString& section)
{
    if (!sections().contains(section))
        return;
    // Done before setSection, which returns early for the current tab: pressing Library with a
    // detail open therefore goes back to the list. The passage target is passed through unchanged,
    // and passageTarget() hides it while nothing is open.
    setDetail(std::nullopt, m_passageTarget);
    setSection(section);
}

void RecorderPanel::selectAdjacentSection(int step)
{
    const QStringList list = sections();
    const qsizetype count = list.size();
    // indexOf gives -1 for a tab that is not listed; the walk then starts from the first one.
    const qsizetype index = std::max<qsizetype>(0, list.indexOf(m_section));
    // C++ keeps the sign of a negative remainder, hence the second one. With three tabs, step -1
    // from index 0 gives -1, then 2, then 2: the last tab. The count is at least two, so the
    // division is always defined.
    selectSection(list[((index + step) % count + count) % count]);
}

// Catches a meeting recording that began before the panel could hear hasMeetingRecordingChanged.
void RecorderPanel::appeared()
{
    if (m_store && m_store->hasMeetingRecording() && m_hasMeetingContent)
        setSection(kMeetings);
}

void RecorderPanel::meetingRecordingChanged()
{
    // Sent when a meeting recording ends as well, since the status, the hint and
    // canToggleRecording depend on it. The tab moves only when one is running and the Meetings tab
    // exists.
    emit stateChanged();
    if (m_store && m_store->hasMeetingRecording() && m_hasMeetingContent)
        setSection(kMeetings);
}

void RecorderPanel::recordingsMayHaveChanged()
{
    // Sent before the ids are compared, because a recording can change, for instance gain a
    // transcript, while the list of ids stays the same.
    emit rowsChanged();
    emit stateChanged();
    emit detailChanged();
    if (!m_store)
        return;
    std::vector<QUuid> ids = idsOf(m_store->recordings());
    if (ids == m_recordingIDs)
        return;
    // Has to be worked out before the old ids are overwritten. Only the count matters: going from
    // two to three is growth, while swapping one recording for another is not.
    const bool grew = ids.size() > m_recordingIDs.size();
    m_recordingIDs = std::move(ids);
    // The open recording has been removed, so its id must not stay behind as the detail.
    if (m_detailRecordingID && std::find(m_recordingIDs.begin(), m_recordingIDs.end(), *m_detailRecordingID) ==
                                   m_recordingIDs.end())
        setDetail(std::nullopt, m_passageTarget);
    // A list that grows while nothing is being recorded brings the user to the Library list with
    // no detail open. During a recording the view is left alone.
    if (grew && !m_store->isRecording()) {
        setDetail(std::nullopt, m_passageTarget);
        setSection(kLibrary);
    }
}

// Detail ------------------------------------------------------------------------------

void RecorderPanel::setDetail(std::optional<QUuid> id, std::optional<RecorderPassageTarget> target)
{
    // Both fields are compared, so opening the same recording at another passage still notifies
    // the views.
    if (m_detailRecordingID == id && m_passageTarget == target)
        return;
    m_detailRecordingID = id;
    m_passageTarget = target;
    emit detailChanged();
    // modelContent() depends on whether the open recording has a transcript, and it is announced
    // by stateChanged.
    emit stateChanged();
}

// Returns a copy, so the recording a caller passes to the store stays valid even if the store
// changes its list during the call. An id that does not parse or is not listed gives none.
std::optional<RecorderRecording> RecorderPanel::recording(const QString& id) const
{
    const auto uuid = parseUuid(id);
    if (!m_store || !uuid)
        return std::nullopt;
    for (const RecorderRecording& recording : m_store->recordings())
        if (recording.id == *uuid)
            return recording;
    return std::nullopt;
}

std::optional<RecorderRecording> RecorderPanel::detailRecording() const
{
    if (m_section != kLibrary || !m_detailRecordingID)
        return std::nullopt;
    return recording(uuidString(*m_detailRecordingID));
}

QString RecorderPanel::openDetailId() const
{
    const auto open = detailRecording();
    return open ? uuidString(open->id) : QString();
}

// The target outlives a closed detail, so it is handed out only while its own recording is the
// open one.
std::optional<RecorderPassageTarget> RecorderPanel::passageTarget() const
{
    const auto open = detailRecording();
    if (!open || !m_passageTarget || m_passageTarget->recordingID != open->id)
        return std::nullopt;
    return m_passageTarget;
}

QVariant RecorderPanel::passageTargetValue() const
{
    const auto target = passageTarget();
    if (!target)
        return {};
    return QVariantMap{{QStringLiteral("recordingId"), uuidString(target->recordingID)},
                       {QStringLiteral("passageIndex"), target->passageIndex}};
}

QVariant RecorderPanel::detail() const
{
    const auto open = detailRecording();
    if (!open || !m_store)
        return {};
    // Compares the id without asking isPlaying(), so the position stays visible while playback is
    // halted, as long as the store still names this recording.
    const bool playing = m_store->playingRecordingID() == open->id;
    const double position = playing ? m_store->playbackTime() : 0;
    const RecorderTranscriptDocument document = open->transcriptDocument();
    const auto timed = document.timedSegments();
    // A running transcription wins over an existing transcript, so transcribing again hides the
    // old text state. After that, "plain" means a transcript without timed segments and "passages"
    // one with them.
    QString transcriptState = QStringLiteral("none");
    if (m_store->transcribingRecordingID() == open->id)
        transcriptState = QStringLiteral("transcribing");
    else if (open->transcript)
        transcriptState = timed.empty() ? QStringLiteral("plain") : QStringLiteral("passages");
    QVariantList passages;
    // The index is the position among the timed segments, the same number that playPassage() and
    // copyPassage() take back.
    for (std::size_t i = 0; i < timed.size(); ++i)
        passages.append(QVariantMap{{QStringLiteral("index"), int(i)},
                                    {QStringLiteral("startText"), recorderDurationText(timed[i].start)},
                                    {QStringLiteral("text"), timed[i].text}});
    const auto active = playing ? document.activeSegment(m_store->playbackTime()) : std::nullopt;
    // The slider never gets an empty range: a duration of 0 gives position 0, maximum 0.01 and a
    // disabled slider. No active passage is reported as -1.
    return QVariantMap{
        {QStringLiteral("id"), uuidString(open->id)},
        {QStringLiteral("position"), std::min(position, open->duration)},
        {QStringLiteral("sliderMaximum"), std::max(open->duration, 0.01)},
        {QStringLiteral("sliderEnabled"), open->duration > 0 && !m_store->isRecording()},
        {QStringLiteral("positionText"), recorderDurationText(position)},
        {QStringLiteral("durationText"), recorderDurationText(open->duration)},
        {QStringLiteral("transcriptState"), transcriptState},
        {QStringLiteral("transcript"), open->transcript.value_or(QString())},
        {QStringLiteral("passages"), passages},
        {QStringLiteral("activePassage"), active ? *active : -1},
        {QStringLiteral("passagesEnabled"), !m_store->isRecording()},
        {QStringLiteral("libraryError"), m_store->libraryError()},
    };
}

void RecorderPanel::openRecording(const QString& id)
{
    const auto found = recording(id);
    if (!found || !m_store)
        return;
    m_store->open(*found);
    // Stays empty when the query matches no passage, which also drops the target of an earlier
    // opening.
    std::optional<RecorderPassageTarget> target;
    if (const auto match = found->transcriptDocument().match(m_store->query()))
        target = RecorderPassageTarget{found->id, match->segmentIndex};
    setDetail(found->id, target);
}

void RecorderPanel::closeDetail() { setDetail(std::nullopt, m_passageTarget); }

// Capture -----------------------------------------------------------------------------

RecorderStatus RecorderPanel::status() const
{
    if (!m_store)
        return {};
    // Four neighbouring bools: swapping two of them would still compile, so the order must follow
    // the declaration.
    return recorderStatus(m_store->hasMeetingRecording(), m_store->isStartingRecording(), m_store->isPaused(),
                          m_store->isRecording());
}

QString RecorderPanel::statusText() const { return status().status; }

QString RecorderPanel::hintText() const { return status().hint; }

QString RecorderPanel::elapsedText() const
{
    return m_store && m_store->isRecording() ? recorderDurationText(m_store->elapsedTime()) : QStringLiteral("00:00");
}

QString RecorderPanel::recordingBadge() const
{
    if (!m_store || !m_store->isRecording())
        return {};
    return m_store->isPaused() ? QStringLiteral("PAUSED") : QStringLiteral("REC");
}

// Stays true during an ordinary recording, because the same button stops it.
bool RecorderPanel::canToggleRecording() const
{
    return m_store && !m_store->hasMeetingRecording() && !m_store->isStartingRecording();
}

QString RecorderPanel::libraryCountText() const
{
    // Counts the whole library, not the search result, with the locale's digit grouping. An empty
    // library gives no text rather than "0".
    return m_store && !m_store->recordings().empty() ? QLocale().toString(qlonglong(m_store->recordings().size()))
                                                     : QString();
}

QList<qreal> RecorderPanel::meterLevels() const
{
    // meterLevels() returns a reference, so both iterators belong to the same vector. If it
    // returned by value, they would come from two different temporaries.
    return m_store ? QList<qreal>(m_store->meterLevels().begin(), m_store->meterLevels().end()) : QList<qreal>();
}

bool RecorderPanel::meterIsActive() const { return m_store && m_store->isRecording() && !m_store->isPaused(); }

QVariantMap RecorderPanel::modelContent() const
{
    if (!m_store)
        return {};
    // The optional bool has three states: no detail open, open without a transcript, and open with
    // one.
    const auto open = detailRecording();
    const RecorderModelContent content = recorderModelContent(
        m_store->speechModelState(), open ? std::optional(open->transcript.has_value()) : std::nullopt);
    return {{QStringLiteral("kind"), content.kind},
            {QStringLiteral("text"), content.text},
            {QStringLiteral("detail"), content.detail},
            {QStringLiteral("enabled"), !m_store->isRecording()}};
}

void RecorderPanel::toggleRecording()
{
    // Checked again here because QML can call this directly, whatever the button's enabled state;
    // a second press while starting does nothing.
    if (!m_store || !canToggleRecording())
        return;
    if (m_store->isRecording())
        m_store->stopRecording();
    else
        m_store->startRecording();
}

// Library -----------------------------------------------------------------------------

void RecorderPanel::publishRows()
{
    // Builds the full list anew on each rowsChanged, in the store's filtered order. Without a
    // store, the model is emptied.
    std::vector<RecorderRecordingRow> rows;
    if (m_store) {
        for (const RecorderRecording& recording : m_store->filteredRecordings()) {
            QString preview = recorderTranscriptPreview(recording, m_store->query()).value_or(QString());
            // An empty transcript is treated like a missing one. While a recording is transcribed
            // again, its old text remains as the preview.
            if (preview.isEmpty())
                preview = m_store->transcribingRecordingID() == recording.id
                    ? QStringLiteral("Transcribing on this computer…")
                    : QStringLiteral("No transcript yet");
            // The playing flag asks isPlaying() too, unlike detail(), so a halted recording is not
            // marked. The last flag turns off for all rows at once while recording.
            rows.push_back({recording.id, formatDate(recording.date, DateStyle::mediumStyle, DateStyle::none),
                            formatDate(recording.date, DateStyle::none, DateStyle::shortStyle),
                            recorderDurationText(recording.duration), preview,
                            m_store->selectedRecordingID() == recording.id,
                            m_store->isPlaying() && m_store->playingRecordingID() == recording.id,
                            !m_store->isRecording()});
        }
    }
    m_rows.setRows(std::move(rows));
}

QVariant RecorderPanel::detailRow() const
{
    const auto open = detailRecording();
    // The model holds only what the search finds, so a recording can be open in the detail and
    // still have no row.
    if (!open || m_rows.rowOf(open->id) < 0)
        return {};
    return m_rows.rowMap(open->id);
}

QString RecorderPanel::emptyTitle() const
{
    if (m_store && m_store->isLoading())
        return {}; // not known to be empty yet
    // The && binds tighter than the ?:, so a missing store falls to "No recordings yet".
    return m_store && !m_store->query().isEmpty() ? QStringLiteral("No words found") : QStringLiteral("No recordings yet");
}

// Follows the same cases as emptyTitle(); the two must change together to stay a matching pair.
QString RecorderPanel::emptyHint() const
{
    if (m_store && m_store->isLoading())
        return {};
    return m_store && !m_store->query().isEmpty() ? QStringLiteral("Search another word, recording date, or filename.")
                                                  : QStringLiteral("Your recordings and full transcripts will appear here.");
}

// The panel keeps no copy of the query. The rows follow once the store emits queryChanged.
void RecorderPanel::setQuery(const QString& query)
{
    if (m_store)
        m_store->setQuery(query);
}

void RecorderPanel::clearQuery() { setQuery(QString()); }

void RecorderPanel::play(const QString& id)
{
    if (const auto found = recording(id); found && m_store && !m_store->isRecording())
        m_store->play(*found);
}

// Does not close the detail itself; recordingsMayHaveChanged() does that when the store reports
// the shorter list.
void RecorderPanel::deleteRecording(const QString& id)
{
    if (const auto found = recording(id); found && m_store)
        m_store->deleteRecording(*found);
}

void RecorderPanel::seek(const QString& id, double seconds)
{
    if (const auto found = recording(id); found && m_store)
        m_store->seek(*found, seconds, false);
}

void RecorderPanel::playPassage(const QString& id, int passageIndex)
{
    const auto found = recording(id);
    if (!found || !m_store || m_store->isRecording())
        return;
    // The segments are read anew, and the transcript may have changed since the view got its
    // index, so the range is checked before use.
    const auto timed = found->transcriptDocument().timedSegments();
    if (passageIndex >= 0 && std::size_t(passageIndex) < timed.size())
        m_store->seek(*found, timed[std::size_t(passageIndex)].start, true);
}

void RecorderPanel::transcribeDetail()
{
    if (const auto open = detailRecording(); open && m_store && !m_store->isRecording())
        m_store->transcribe(*open);
}

void RecorderPanel::downloadModel()
{
    if (m_store)
        m_store->downloadOnDeviceLanguageModel();
}

void RecorderPanel::writeText(const QString& text) const
{
    // A writer set on the panel comes before the store's clipboard. The panel holds a plain
    // pointer and does not own it, so that writer must outlive its use here or be reset to null.
    ClipboardWriter* writer = m_writer ? m_writer : m_store ? m_store->clipboard() : nullptr;
    if (writer)
        writer->write({{kPlainTextMimeType, text.toUtf8()}});
}

void RecorderPanel::copyTranscript()
{
    if (const auto open = detailRecording(); open && open->transcript)
        writeText(*open->transcript);
}

// Copies the passage's text alone, without its start time; an index out of range copies nothing.
void RecorderPanel::copyPassage(int passageIndex)
{
    const auto open = detailRecording();
    if (!open)
        return;
    const auto timed = open->transcriptDocument().timedSegments();
    if (passageIndex >= 0 && std::size_t(passageIndex) < timed.size())
        writeText(timed[std::size_t(passageIndex)].text);
}

} // namespace korvel

#include "moc_RecorderPanel.cpp"
