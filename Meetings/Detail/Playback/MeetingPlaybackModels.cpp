/*
 * Exposes the store's playback, recording and library state to QML through three models, and
 * passes their play, seek and stop commands back to the store's playback control. Property values
 * are computed on each read from the current store and record, so a model keeps little beyond its
 * connections, the marks' rows and the pointer press in progress. A replaced store leads to the
 * watch methods, which attach to the new playback objects, while a change inside the store leads
 * to m_notifier. A map press has to arrive as began, moved, ended; moves and releases without a
 * press are ignored.
 */
#include "Meetings/Detail/Playback/MeetingPlaybackModels.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/Common/MeetingPlaybackRelay.h"
#include "Meetings/Detail/Playback/MeetingPlaybackRules.h"
#include "Meetings/Model/MeetingTexts.h"
#include "Meetings/Repository/MeetingTimeline.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace korvel {

MeetingPlaybackModel::MeetingPlaybackModel(QObject* parent) : MeetingRecordView(parent)
{
    connect(this, &MeetingStoreView::storeChanged, this, &MeetingPlaybackModel::watchPlayback);
    // Qt runs slots in the order they were connected, so the marks' rows are refreshed before the
    // notifier announces moved properties. A view that reacts to audioChanged by showing the map
    // then finds current marks.
    connect(this, &MeetingStoreView::changed, this, &MeetingPlaybackModel::refreshMarks);
    connect(this, &MeetingStoreView::changed, this, [this] { m_notifier.notifyMoved(); });
}

void MeetingPlaybackModel::watchPlayback() { relayMeetingPlayback(this, m_playbackConnections); }

bool MeetingPlaybackModel::hasAudio() const { return meeting() && meetingHasAudio(*meeting()); }

// hasAudio() is true only with a meeting, so it has to stay first: it guards the dereference that
// follows.
bool MeetingPlaybackModel::showsMap() const { return hasAudio() && !meeting()->transcript.isEmpty(); }

QString MeetingPlaybackModel::noAudioText() const { return meeting() ? meetingNoAudioText(*meeting()) : QString(); }

bool MeetingPlaybackModel::controlsEnabled() const
{
    // isRecording() belongs to the store, not to this meeting, so a recording of another meeting
    // disables these controls too. store() is used without its own test, on the strength of
    // meeting() being non-null.
    return meeting() && meetingPlaybackControlsEnabled(*meeting(), store()->recording().isRecording());
}

bool MeetingPlaybackModel::mapEnabled() const { return meeting() && meetingMapEnabled(*meeting(), store()->recording().isRecording()); }

bool MeetingPlaybackModel::isPlaying() const
{
    // The playback control is shared by all meetings, so isPlaying() alone would also light up the
    // rows of meetings that are not being played; the ID narrows it to this one.
    return meeting() && store()->playback().isPlaying() && store()->playback().playingMeetingID() == id();
}

QString MeetingPlaybackModel::playSymbol() const { return meetingPlaySymbol(isPlaying()); }

QString MeetingPlaybackModel::playLabel() const { return meetingPlayButtonLabel(isPlaying()); }

double MeetingPlaybackModel::duration() const { return meeting() ? meeting()->duration : 0; }

double MeetingPlaybackModel::sliderMaximum() const { return meetingPlaybackSliderMaximum(duration()); }

QString MeetingPlaybackModel::durationText() const { return meetingDurationText(duration()); }

QString MeetingPlaybackModel::mapHelp() const
{
    //: Help for the meeting map
    return mapEnabled()
        ? QCoreApplication::translate("MeetingMap", "Click to play from here. Gaps mark where a new topic starts.")
        : QString();
}

void MeetingPlaybackModel::refreshMarks()
{
    std::vector<QVariantMap> list;
    // Indexed by the integer value of the mark's kind, so the order must follow that enum and each
    // kind needs an entry here.
    static const char* const kinds[] = {"decision", "action", "bookmark"};
    // Without a meeting the list is empty, and setRows() below then clears the rows of the meeting
    // shown before.
    const QList<MeetingTimeline::Mark> marks =
        meeting() ? meetingTimeline(*meeting()).marks : QList<MeetingTimeline::Mark>();
    for (const MeetingTimeline::Mark& mark : marks) {
        const QString kind = QString::fromLatin1(kinds[int(mark.kind)]);
        // The kind is part of the key so that marks of different kinds sharing an ID stay distinct
        // rows, such as "decision:7" and "action:7".
        list.push_back(QVariantMap{{QStringLiteral("markKey"), kind + u':' + mark.id},
                                   {QStringLiteral("kind"), kind},
                                   {QStringLiteral("time"), mark.time},
                                   {QStringLiteral("symbol"), meetingMapMarkSymbol(mark.kind)},
                                   {QStringLiteral("title"), meetingMapMarkTitle(mark)}});
    }
    m_marks.setRows(std::move(list));
}

void MeetingPlaybackModel::play()
{
    if (meeting())
        store()->playback().play(*meeting());
}

void MeetingPlaybackModel::seekTo(double time)
{
    if (meeting())
        store()->playback().seek(*meeting(), time, false);
}

void MeetingPlaybackModel::playFrom(double time)
{
    // mapEnabled() includes the test for a meeting, which is what allows the dereference below.
    if (mapEnabled())
        store()->playback().seek(*meeting(), time, true);
}

void MeetingPlaybackModel::step(int direction)
{
    if (!mapEnabled())
        return;
    // While another meeting owns the playhead the current time counts as 0, so a step forward goes
    // to 0 + 15 = 15 s of this meeting, not 15 s past the other's position. A direction of 0 steps
    // forward, since only negative values go back.
    const double current = meetingCurrentTime(id(), store()->playback().playingMeetingID(), store()->playback().playbackClock().time());
    store()->playback().seek(*meeting(), current + (direction < 0 ? -kMeetingMapStep : kMeetingMapStep), false);
}

void MeetingPlaybackModel::pressBegan(double x)
{
    // Whether the map is enabled is read once, at the start of the press, and handed to it.
    // emplace() also drops a press that never got its release, and as that one may have been
    // scrubbing, the signal below is sent unconditionally.
    m_press.emplace(x, mapEnabled());
    emit scrubbingChanged();
}

void MeetingPlaybackModel::pressMoved(double x, double width)
{
    if (!m_press)
        return;
    // Sampled before move(), which can turn the press into a scrub; the signal is then sent only
    // on that transition and not for each pointer move.
    const bool was = m_press->scrubbing();
    if (const auto seekTo = m_press->move(x, meetingMapPointerTime(x, width, duration())))
        seek(*seekTo);
    // seek() calls out to the playback control, and a slot triggered there could end the press, so
    // m_press is tested again before it is read.
    if (m_press && m_press->scrubbing() != was)
        emit scrubbingChanged();
}

void MeetingPlaybackModel::pressEnded(double x, double width)
{
    if (!m_press)
        return;
    // The result is taken before reset() destroys the press. The reset comes before the signal so
    // that scrubbing() already reads false in its handlers, and the seek comes last, when the
    // press is over.
    const auto seekTo = m_press->release(meetingMapPointerTime(x, width, duration()));
    m_press.reset();
    emit scrubbingChanged();
    if (seekTo)
        seek(*seekTo);
}

void MeetingPlaybackModel::seek(const MeetingMapSeek& seek)
{
    // The press decides whether playback starts: seek.play is passed on as it is, unlike seekTo()
    // and playFrom(), which fix that argument.
    if (meeting())
        store()->playback().seek(*meeting(), seek.time, seek.play);
}

double MeetingPlaybackModel::markX(double time, double width) const { return meetingMapMarkX(time, duration(), width); }

double MeetingPlaybackModel::hoverTime(double x, double width) const
{
    return meetingMapHoverTime(x, width, duration());
}

QString MeetingPlaybackModel::hoverText(double hoverTime) const
{
    return meeting() ? meetingMapHoverText(meetingTimeline(*meeting()), hoverTime) : meetingDurationText(hoverTime);
}

MeetingPlaybackTime::MeetingPlaybackTime(QObject* parent) : MeetingRecordView(parent)
{
    connect(this, &MeetingStoreView::storeChanged, this, &MeetingPlaybackTime::watchClock);
    connect(this, &MeetingStoreView::changed, this, [this] { m_notifier.notifyMoved(); });
}

void MeetingPlaybackTime::watchClock()
{
    // Without this, the clock of a store that was replaced would go on notifying this model, and
    // setting the same store again would connect it twice.
    for (const auto& connection : std::as_const(m_clockConnections))
        disconnect(connection);
    m_clockConnections.clear();
    if (MeetingStore* watched = store()) {
        m_clockConnections.append(
            connect(&watched->playback().playbackClock(), &MeetingPlaybackClock::timeChanged, this, [this] { m_notifier.notifyMoved(); }));
        // time() jumps between the clock's value and 0 when the playhead passes to another
        // meeting, which can happen without a tick, so the owner is watched as well as the clock.
        m_clockConnections.append(
            connect(&watched->playback(), &MeetingPlaybackControl::playingMeetingIDChanged, this, [this] { m_notifier.notifyMoved(); }));
    }
}

double MeetingPlaybackTime::time() const
{
    if (!store())
        return 0;
    return meetingCurrentTime(id(), store()->playback().playingMeetingID(), store()->playback().playbackClock().time());
}

QString MeetingPlaybackTime::timeText() const { return meetingDurationText(time()); }

double MeetingPlaybackTime::position() const
{
    const MeetingRecord* shown = meeting();
    // time() is not limited to the length, so it is capped here: a clock at 61.2 s in a 60 s
    // meeting gives 60.
    return shown ? std::min(time(), shown->duration) : 0;
}

QString MeetingPlaybackTime::progressText() const
{
    const MeetingRecord* shown = meeting();
    return meetingPlaybackProgressText(time(), shown ? shown->duration : 0);
}

bool MeetingPlaybackTime::ownsPlayhead() const
{
    // isPlaying() is left out on purpose of the test, so a paused meeting keeps its playhead. An
    // unset playing ID equals no meeting's ID and gives false.
    return store() && meeting() && store()->playback().playingMeetingID() == id();
}

double MeetingPlaybackTime::playheadX(double width) const
{
    const MeetingRecord* shown = meeting();
    return meetingMapPlayheadX(time(), shown ? shown->duration : 0, width);
}

MeetingNowPlayingModel::MeetingNowPlayingModel(QObject* parent) : MeetingStoreView(parent)
{
    connect(this, &MeetingStoreView::storeChanged, this, &MeetingNowPlayingModel::watchPlayback);
    connect(this, &MeetingStoreView::changed, this, [this] { m_notifier.notifyMoved(); });
}

void MeetingNowPlayingModel::watchPlayback() { relayMeetingPlayback(this, m_playbackConnections); }

const MeetingRecord* MeetingNowPlayingModel::meeting() const
{
    // Looked up again on each call, so a record that leaves the list gives nullptr at the next
    // read. The lookup goes by the playing ID and not by isPlaying(), which keeps the bar up while
    // paused.
    return store() ? meetingNowPlayingRecord(store()->list().records(), store()->playback().playingMeetingID()) : nullptr;
}

QString MeetingNowPlayingModel::meetingId() const { return meeting() ? meetingIDText(meeting()->id) : QString(); }

QString MeetingNowPlayingModel::title() const { return meeting() ? drawnText(meeting()->event.title) : QString(); }

bool MeetingNowPlayingModel::isPlaying() const { return store() && store()->playback().isPlaying(); }

QString MeetingNowPlayingModel::playSymbol() const { return meetingPlaySymbol(isPlaying()); }

QString MeetingNowPlayingModel::playLabel() const { return meetingResumeButtonLabel(isPlaying()); }

QString MeetingNowPlayingModel::stopLabel() const
{
    return QCoreApplication::translate("MeetingPlayback", "Stop meeting playback");
}

void MeetingNowPlayingModel::play()
{
    if (const MeetingRecord* shown = meeting())
        store()->playback().play(*shown);
}

void MeetingNowPlayingModel::stop()
{
    // Acts only while the bar has a record to show; with the playing ID unset or its record gone
    // from the list, nothing is sent to playback.
    if (meeting())
        store()->playback().stopPlayback();
}

} // namespace korvel

#include "moc_MeetingPlaybackModels.cpp"
