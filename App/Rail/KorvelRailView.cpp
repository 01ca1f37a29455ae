/*
 * Adapts one rail's state, the model's stores and the presentation's moving frame to what QML
 * reads and calls. The constructor's connections bring changes in: some are only passed on, while
 * reveal, selection, peek and module-list changes also give the presentation a new target through
 * updatePresentation(). The presentation's frames come back through recompose(), which rebuilds
 * the composition and announces it. Calls from QML go the other way, to the rail, the stores or
 * the pull gesture. Offsets and rail height are worked out from the cached m_moduleIDs, so it must
 * be current before either step runs.
 */
#include "App/Rail/KorvelRailView.h"

#include "App/Model/KorvelAgendaHooks.h"
#include "App/Model/KorvelModel.h"
#include "App/Rail/Activity/DockActivity.h"
#include "App/Rail/KorvelRailState.h"
#include "Core/UserDefaults.h"
#include "Generated/KorvelViews.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptFeed.h"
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
#include "Modules/Reminders/RemindersViewModel.h"
#include "Rendering/Presentation/DockPresentation.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <QMimeData>
#include <QQmlEngine>

namespace korvel {

namespace {
// The model owns what the view hands to QML: an object an invokable returns would otherwise
// be the JavaScript engine's to collect.
QObject* modelOwned(QObject* object)
{
    // Null passes through unchanged, which is what store() yields for an id it does not know.
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

QStringList railModuleIDs(const std::vector<KorvelModule>& modules)
{
    QStringList ids;
    for (const KorvelModule& module : modules)
        ids.append(module.id);
    return ids;
}
} // namespace

// The pull gesture works only through these callbacks: it can read the pin state, ask the rail to
// begin, hand over the result and move the presentation. beginPinPull() may refuse, so the rail
// keeps the last word on whether a pull starts.
KorvelRailView::KorvelRailView(KorvelModel& model, KorvelRailState& rail, DockPresentation& presentation,
                               QObject* parent)
    : QObject(parent),
      m_model(model),
      m_rail(rail),
      m_presentation(presentation),
      m_pull({
          [this] { return m_rail.isPinned(); },
          [this] { return m_rail.beginPinPull(); },
          [this](std::optional<bool> pin) { m_rail.finishPinPull(pin); },
          [this](double distance, double at) { m_presentation.updatePull(distance, at); },
          [this](std::function<void()> completion) { m_presentation.releasePull(std::move(completion)); },
          [this] { m_rail.playHaptic(HapticAction::stretchThreshold); },
      }),
      m_moduleIDs(railModuleIDs(model.modules())),
      m_presentedPeekID(rail.activityPeekIDText())
{
    connect(&presentation, &DockPresentation::frameChanged, this, &KorvelRailView::recompose);
    connect(presentation.content(), &DockPanelContent::layersChanged, this, &KorvelRailView::layersChanged);
    m_modules.setRows(model.modules());
    connect(&model, &KorvelModel::changed, this, [this] {
        std::vector<KorvelModule> modules = m_model.modules();
        const QStringList ids = railModuleIDs(modules);
        // Rows are replaced on every model change, so a new title or accent arrives even when the
        // layout stays the same.
        m_modules.setRows(std::move(modules));
        emit appearanceChanged();
        // Only a different set or order of ids affects the layout: going from notes, files to
        // files, notes continues below, while a change to a title alone stops here.
        if (ids == m_moduleIDs)
            return;
        // Updated before the signal and the two calls below, because rail height and source
        // offsets are computed from this list.
        m_moduleIDs = ids;
        emit modulesChanged();
        recompose();
        updatePresentation();
    });
    connect(&model.preferences(), &KorvelPreferences::valuesChanged, this, &KorvelRailView::appearanceChanged);
    connect(&rail, &KorvelRailState::activityPeekIDChanged, this, &KorvelRailView::peekChanged);
    // The lambda fills in updatePresentation()'s default argument; these signals carry none, so
    // the member could not be connected directly.
    for (auto signal : {&KorvelRailState::isRevealedChanged, &KorvelRailState::selectedIDChanged})
        connect(&rail, signal, this, [this] { updatePresentation(); });
    // The strip's tooltip depends on both the pin and whether a panel is open, hence the two
    // signals.
    for (auto signal : {&KorvelRailState::isPinnedChanged, &KorvelRailState::selectedIDChanged})
        connect(&rail, signal, this, &KorvelRailView::stripChanged);
    connect(&model.recorder(), &RecorderStore::isRecordingChanged, this, &KorvelRailView::recordingChanged);
    connect(&model.meetings().recording(), &MeetingRecordingControl::activeMeetingIDChanged, this, &KorvelRailView::recordingChanged);
    MediaStore& media = model.media();
    // New artwork advances both counters. Play state and palette changes, connected below, advance
    // only m_mediaRevision, so pausing does not alter the revision passed to the artwork source.
    connect(&media, &MediaStore::artworkChanged, this, [this] {
        ++m_artworkRevision;
        ++m_mediaRevision;
        emit mediaChanged();
    });
    for (auto signal : {&MediaStore::isPlayingChanged, &MediaStore::spectrumPaletteChanged})
        connect(&media, signal, this, [this] {
            ++m_mediaRevision;
            emit mediaChanged();
        });
    // The connections cover only later changes, so the first composition and the first
    // presentation target are set here. Composing first gives QML a layout from the current frame
    // before the move.
    recompose();
    updatePresentation();
}

KorvelRailView::~KorvelRailView() = default;

KorvelRailState* KorvelRailView::railObject() const
{
    return &m_rail;
}

DockActivity* KorvelRailView::activityObject() const
{
    return &m_model.activity();
}

double KorvelRailView::railHeight() const
{
    return railview::railHeight(m_moduleIDs.size());
}

bool KorvelRailView::isGlass() const
{
    return m_model.preferences().glassSurface();
}

bool KorvelRailView::usesColor() const
{
    return m_model.preferences().usesColorIcons();
}

// Entry i belongs to the i-th id in m_moduleIDs. The offsets are derived from the current frame on
// each call, so they follow a pull as it moves.
QList<qreal> KorvelRailView::itemOffsets() const
{
    QList<qreal> offsets;
    for (const QString& id : m_moduleIDs)
        offsets.append(railview::pullOffset(m_presentation.frame(), railHeight(),
                                            railview::sourceOffset(m_moduleIDs, id)));
    return offsets;
}

// This list, layerOpacities() and layerOffsets() walk the same layers in the same order, so one
// index means the same layer in all three. Ids do not depend on the frame, whereas opacity and
// offset follow its handoff value. A change to the order or filtering of one must be made in all.
QStringList KorvelRailView::layerIDs() const
{
    QStringList ids;
    for (const DockPanelLayer& layer : m_presentation.content()->layers())
        ids.append(layer.id);
    return ids;
}

QList<qreal> KorvelRailView::layerOpacities() const
{
    QList<qreal> values;
    for (const DockPanelLayer& layer : m_presentation.content()->layers())
        values.append(layer.opacity(m_presentation.frame().handoff));
    return values;
}

QList<qreal> KorvelRailView::layerOffsets() const
{
    QList<qreal> values;
    for (const DockPanelLayer& layer : m_presentation.content()->layers())
        values.append(layer.offset(m_presentation.frame().handoff));
    return values;
}

bool KorvelRailView::recorderRecording() const
{
    return m_model.recorder().isRecording();
}

bool KorvelRailView::meetingRecording() const
{
    return m_model.meetings().recording().isRecording();
}

// The recording flags arrive as arguments so that a QML binding depends on them; a binding does
// not track state read inside C++.
bool KorvelRailView::glyphTakesClicks(const QString& moduleID, bool recorderRecording, bool meetingRecording,
                                      const QString& glyphCase) const
{
    return railview::glyphTakesClicks(moduleID, recorderRecording, meetingRecording,
                                      glyphCase == QLatin1String("callDetected"));
}

// The revision is passed along with the play state, so the source can be told apart after the
// artwork is replaced.
QString KorvelRailView::mediaArtworkSource(bool showsWhenPaused) const
{
    const MediaStore& media = m_model.media();
    return railview::mediaArtworkSource(!media.artwork().isNull(), m_artworkRevision, media.isPlaying(),
                                        showsWhenPaused);
}

QColor KorvelRailView::mediaGlowColor(int index, const QColor& accent) const
{
    const MediaStore& media = m_model.media();
    return railview::mediaGlowColor(!media.artwork().isNull(), media.spectrumPalette(), index, accent);
}

void KorvelRailView::dismissCall()
{
    m_model.meetings().callWatch().dismissCallOffer();
}

// The calendar id stands for the meeting recording, which belongs to the meeting store and not to
// the calendar store. Other ids do nothing; stopRecording() maps ids the same way.
void KorvelRailView::togglePauseRecording(const QString& moduleID)
{
    if (moduleID == ModuleID::recorder)
        m_model.recorder().togglePauseRecording();
    else if (moduleID == ModuleID::calendar)
        m_model.meetings().recording().togglePause();
}

void KorvelRailView::stopRecording(const QString& moduleID)
{
    if (moduleID == ModuleID::recorder)
        m_model.recorder().stopRecording();
    else if (moduleID == ModuleID::calendar)
        m_model.meetings().recording().stop(std::nullopt);
}

void KorvelRailView::recordCall()
{
    m_model.meetings().callWatch().recordDetectedCall();
}

void KorvelRailView::keepRecording()
{
    m_model.meetings().callWatch().keepRecording();
}

QString KorvelRailView::stripTooltip() const
{
    return railview::stripTooltip(m_rail.isPinned(), m_rail.selectedID().has_value());
}

QString KorvelRailView::stripAccessibilityValue() const
{
    return railview::stripAccessibilityValue(m_rail.isPinned());
}

QString KorvelRailView::stripAccessibilityAction() const
{
    return railview::stripAccessibilityAction(m_rail.isPinned());
}

// Reminders get this view's own view model in place of the store; the other known ids get the
// model's store itself. An unknown id gives null.
QObject* KorvelRailView::store(const QString& moduleID) const
{
    QObject* store = nullptr;
    if (moduleID == ModuleID::notes)
        store = &m_model.notes();
    else if (moduleID == ModuleID::calculator)
        store = &m_model.calculator();
    else if (moduleID == ModuleID::clipboard)
        store = &m_model.clipboard();
    else if (moduleID == ModuleID::calendar)
        store = &m_model.calendar();
    else if (moduleID == ModuleID::media)
        store = &m_model.media();
    else if (moduleID == ModuleID::files)
        store = &m_model.tray();
    else if (moduleID == ModuleID::recorder)
        store = &m_model.recorder();
    else if (moduleID == ModuleID::reminders)
        store = remindersView();
    return modelOwned(store);
}

QObject* KorvelRailView::meetingStore() const
{
    return modelOwned(&m_model.meetings());
}

QObject* KorvelRailView::agendaHooks() const
{
    return modelOwned(&m_model.agendaHooks());
}

QObject* KorvelRailView::meetingDefaults() const
{
    return modelOwned(&m_model.defaults());
}

QObject* KorvelRailView::meetingNotesAvailability() const
{
    return modelOwned(&m_model.meetingNotesAvailability());
}

QObject* KorvelRailView::meetingDetailServices() const
{
    return modelOwned(&m_model.meetingDetailServices());
}

QObject* KorvelRailView::liveTranscriptFeed() const
{
    return modelOwned(m_model.meetings().recording().liveTranscriptFeed());
}

// Created on first use and then reused, so later calls return the same object. The unique_ptr owns
// it, so store() marks it as C++-owned before QML sees it; otherwise the JavaScript engine could
// delete it as well.
RemindersViewModel* KorvelRailView::remindersView() const
{
    if (!m_remindersView)
        m_remindersView = std::make_unique<RemindersViewModel>(m_model.reminders(), m_model.remindersMeetingHooks());
    return m_remindersView.get();
}

QString KorvelRailView::contentUrl(const QString& moduleID) const
{
    // The clipboard view reads the history store's page; another store has none to show.
    if (moduleID == ModuleID::clipboard && !m_model.clipboard().keepsHistory())
        return {};
    // An id that is not enabled gives an empty map, so the lookup passes an empty string instead
    // of failing.
    return railview::contentViewUrl(module(moduleID).value(QStringLiteral("content")).toString());
}

QString KorvelRailView::accessoryUrl(const QString& moduleID) const
{
    return railview::contentViewUrl(module(moduleID).value(QStringLiteral("accessory")).toString());
}

// Chosen by the accessory view's name, not by module id: the meeting bar reads the meeting store
// whichever module shows it, and other accessories read their module's own store.
QObject* KorvelRailView::accessoryStore(const QString& moduleID) const
{
    if (module(moduleID).value(QStringLiteral("accessory")).toString() == QLatin1String(views::MeetingNowPlayingBar))
        return meetingStore();
    return store(moduleID);
}

// `paste` is true only for the clipboard module and only while the model has a paste handler, the
// same handler pasteClipboardEntry() checks before using it.
QVariantMap KorvelRailView::contentHooks(const QString& moduleID) const
{
    return {{QStringLiteral("paste"), moduleID == ModuleID::clipboard && bool(m_model.pasteClipboardEntry())}};
}

void KorvelRailView::pasteClipboardEntry(qint64 entryID)
{
    const auto& paste = m_model.pasteClipboardEntry();
    if (!paste)
        return;
    // The entry is looked up by id at the moment of pasting, so an id that finds nothing pastes
    // nothing. The rail's id tells the handler which rail asked.
    if (const auto entry = m_model.clipboard().entry(entryID))
        paste(*entry, m_rail.id());
}

double KorvelRailView::sourceOffset(const QString& moduleID) const
{
    // QML passes a plain string, so an empty id is turned into nullopt, meaning no source module.
    return railview::sourceOffset(m_moduleIDs, moduleID.isEmpty() ? std::nullopt : std::optional(moduleID));
}

// Reads the model's current modules, not the cached ids. For an unknown id the map is empty, so
// callers that read a key from it get an empty string.
QVariantMap KorvelRailView::module(const QString& moduleID) const
{
    for (const KorvelModule& module : m_model.modules()) {
        if (module.id == moduleID)
            return {{QStringLiteral("id"), module.id},         {QStringLiteral("title"), module.title},
                    {QStringLiteral("accent"), module.accent}, {QStringLiteral("content"), module.content},
                    {QStringLiteral("accessory"), module.accessory}};
    }
    return {};
}

QVariantMap KorvelRailView::shelfMenuEntry(const QString& moduleID) const
{
    DockActivity& activity = m_model.activity();
    const auto entry =
        railview::shelfMenuEntry(moduleID, activity.canManagePeek(moduleID), activity.peekID() == moduleID);
    // An empty map tells QML that this module has no peek entry for its shelf menu.
    if (!entry)
        return {};
    return {{QStringLiteral("text"), entry->text}, {QStringLiteral("symbol"), entry->symbol}};
}

// Compares with the activity's peek, the same test shelfMenuEntry() uses, so the action matches
// the entry's text.
void KorvelRailView::toggleShelfPeek(const QString& moduleID)
{
    DockActivity& activity = m_model.activity();
    if (activity.peekID() == moduleID)
        activity.dismissPeek(moduleID);
    else
        activity.restorePeek(moduleID);
}

QString KorvelRailView::peekHideLabel(const QString& moduleID) const
{
    return railview::peekHideLabel(moduleID);
}

QString KorvelRailView::peekOpenLabel(const QString& moduleID) const
{
    return railview::peekOpenLabel(module(moduleID).value(QStringLiteral("title")).toString());
}

void KorvelRailView::openModule(const QString& moduleID)
{
    m_rail.open(moduleID);
}

void KorvelRailView::openPeek(const QString& moduleID)
{
    // The reminder selection is set before open(), so the panel starts from the due reminders
    // instead of what was selected last time.
    if (moduleID == ModuleID::reminders) {
        RemindersStore& reminders = m_model.reminders();
        reminders.setSelectedListID(QString());
        reminders.setSelectedReminderID(railview::peekReminderSelection(m_model.activity().dueReminderIDs()));
    }
    m_rail.open(moduleID);
}

// Goes through the activity instead of clearing the rail's own field, and does nothing when this
// rail shows no peek.
void KorvelRailView::dismissPeek()
{
    if (const auto& peek = m_rail.activityPeekID())
        m_model.activity().dismissPeek(*peek);
}

// collapseWidget() sets no curve itself; the wrapper makes the selection change, and the
// presentation move it triggers, happen under the module curve.
void KorvelRailView::closeModule()
{
    m_rail.withCurve(RailCurve::Kind::module, [this] { m_rail.collapseWidget(); });
}

// Runs a complete pull in one step, so it follows the same rules and haptics: it is refused on a
// hidden rail or during a drop. The target is the opposite of the current pin, so on a pinned rail
// finishPinPull(false) unpins and also hides it.
void KorvelRailView::togglePinFromAccessibility()
{
    const bool target = !m_rail.isPinned();
    if (m_rail.beginPinPull())
        m_rail.finishPinPull(target);
}

void KorvelRailView::pullChanged(double dx, double dy, double startY)
{
    m_pull.change(dx, dy, startY);
}

void KorvelRailView::pullEnded(double dx)
{
    m_pull.end(dx);
}

void KorvelRailView::pullCancelled()
{
    m_pull.cancel();
}

void KorvelRailView::setDropHovering(bool hovering)
{
    m_rail.setDropTarget(hovering);
}

// The hover flag is cleared first because receiveDrop() returns early, leaving the flags alone,
// when the file tray is off. The mime data lives on the stack and is valid only during the call.
bool KorvelRailView::receiveDroppedUrls(const QList<QUrl>& urls)
{
    m_rail.setDropTarget(false);
    QMimeData data;
    data.setUrls(urls);
    return m_rail.receiveDrop(data);
}

// `peeking` overrides the rail's own peek state; without it, a peek counts as open when the rail
// has a peek id. A selected id whose module is no longer enabled gives no module, so no panel is
// requested for it.
void KorvelRailView::updatePresentation(std::optional<bool> peeking)
{
    std::optional<DockPanelModule> module;
    if (const auto selected = m_rail.selected())
        module = DockPanelModule{selected->id, selected->panelHeight};
    m_presentation.move(m_rail.isRevealed(), module, railview::sourceOffset(m_moduleIDs, m_rail.selectedID()),
                        peeking.value_or(m_rail.activityPeekID().has_value()), railview::peekSize,
                        railview::panelWidth);
}

// Uses the last presented peek rather than the rail's current one, so a peek that is closing stays
// attached to its module. The composition is stored before frameChanged() so that readers get the
// new one.
void KorvelRailView::recompose()
{
    m_composition = railview::composition(m_presentation.frame(), railHeight(),
                                          railview::sourceOffset(m_moduleIDs, m_presentedPeekID.isEmpty()
                                                                                  ? std::nullopt
                                                                                  : std::optional(m_presentedPeekID)));
    emit frameChanged();
}

void KorvelRailView::peekChanged()
{
    const auto& peek = m_rail.activityPeekID();
    // A cleared peek does not clear m_presentedPeekID. Going from "media" to none keeps "media" as
    // the source while the presentation closes the peek; if "media" returns, only the presentation
    // moves. A switch to "recorder" replaces the id and recomposes before the move.
    if (peek && *peek != m_presentedPeekID) {
        m_presentedPeekID = *peek;
        emit presentedPeekIDChanged();
        recompose();
    }
    updatePresentation(peek.has_value());
}

} // namespace korvel

#include "moc_KorvelRailView.cpp"
