#pragma once
// What the rail's root view (KorvelView.qml) binds to: the enabled modules, the composition
// of the current frame, the panel layers and the peek, and the operations its items call.
// It drives the presentation on every change of the rail state and of the module list, and
// runs pull-to-pin. One per rail panel; main thread only.

#include "App/Rail/KorvelRailModulesModel.h"
#include "App/Rail/KorvelViewRules.h"
#include "App/Rail/RailPullGesture.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace korvel {

class DockActivity;
class DockPresentation;
class KorvelModel;
class KorvelRailState;
class RemindersViewModel;

class KorvelRailView final : public QObject {
    Q_OBJECT
    Q_PROPERTY(KorvelRailState* rail READ railObject CONSTANT)
    Q_PROPERTY(DockActivity* activity READ activityObject CONSTANT)
    Q_MOC_INCLUDE("App/Rail/Activity/DockActivity.h")
    Q_MOC_INCLUDE("App/Rail/KorvelRailState.h")
    // The enabled modules, changed row by row with the model.
    Q_PROPERTY(korvel::KorvelRailModulesModel* modules READ modules CONSTANT)
    Q_PROPERTY(QStringList moduleIDs READ moduleIDs NOTIFY modulesChanged)
    Q_PROPERTY(double railHeight READ railHeight NOTIFY modulesChanged)
    Q_PROPERTY(bool isGlass READ isGlass NOTIFY appearanceChanged)
    Q_PROPERTY(bool usesColor READ usesColor NOTIFY appearanceChanged)
    Q_PROPERTY(QPainterPath shell READ shell NOTIFY frameChanged)
    Q_PROPERTY(QPainterPath railClip READ railClip NOTIFY frameChanged)
    Q_PROPERTY(QPainterPath panelClip READ panelClip NOTIFY frameChanged)
    Q_PROPERTY(QString railClipSvg READ railClipSvg NOTIFY frameChanged)
    Q_PROPERTY(QString panelClipSvg READ panelClipSvg NOTIFY frameChanged)
    // The canvas areas the strip's and the panels' layers take: their clips' bounds.
    Q_PROPERTY(QRect railLayerRect READ railLayerRect NOTIFY frameChanged)
    // The glass surface's area, and its outline in that area's coordinates.
    Q_PROPERTY(QRect shellRect READ shellRect NOTIFY frameChanged)
    Q_PROPERTY(QPainterPath shellInRect READ shellInRect NOTIFY frameChanged)
    Q_PROPERTY(QRect panelLayerRect READ panelLayerRect NOTIFY frameChanged)
    Q_PROPERTY(QRectF panelRect READ panelRect NOTIFY frameChanged)
    Q_PROPERTY(QRectF railRect READ railRect NOTIFY frameChanged)
    Q_PROPERTY(double railOpacity READ railOpacity NOTIFY frameChanged)
    Q_PROPERTY(QRectF peekRect READ peekRect NOTIFY frameChanged)
    Q_PROPERTY(double peekOpacity READ peekOpacity NOTIFY frameChanged)
    Q_PROPERTY(bool showsPanels READ showsPanels NOTIFY frameChanged)
    Q_PROPERTY(bool showsStrip READ showsStrip NOTIFY frameChanged)
    // One horizontal offset per module, in module order: the items' follow of the pull.
    Q_PROPERTY(QList<qreal> itemOffsets READ itemOffsets NOTIFY frameChanged)
    // Ids of the panel layers in drawing order, with each layer's opacity and offset now.
    Q_PROPERTY(QStringList layerIDs READ layerIDs NOTIFY layersChanged)
    Q_PROPERTY(QList<qreal> layerOpacities READ layerOpacities NOTIFY frameChanged)
    Q_PROPERTY(QList<qreal> layerOffsets READ layerOffsets NOTIFY frameChanged)
    Q_PROPERTY(QString presentedPeekID READ presentedPeekID NOTIFY presentedPeekIDChanged)
    Q_PROPERTY(bool recorderRecording READ recorderRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool meetingRecording READ meetingRecording NOTIFY recordingChanged)
    Q_PROPERTY(QString stripTooltip READ stripTooltip NOTIFY stripChanged)
    Q_PROPERTY(QString stripAccessibilityValue READ stripAccessibilityValue NOTIFY stripChanged)
    Q_PROPERTY(QString stripAccessibilityAction READ stripAccessibilityAction NOTIFY stripChanged)
    // Moves on whenever the media glyph's artwork, playing state or palette changed.
    Q_PROPERTY(int mediaRevision READ mediaRevision NOTIFY mediaChanged)

public:
    KorvelRailView(KorvelModel& model, KorvelRailState& rail, DockPresentation& presentation,
                   QObject* parent = nullptr);
    ~KorvelRailView() override;

    KorvelRailState* railObject() const;
    DockActivity* activityObject() const;
    KorvelRailModulesModel* modules() { return &m_modules; }
    QStringList moduleIDs() const { return m_moduleIDs; }
    double railHeight() const;
    bool isGlass() const;
    bool usesColor() const;
    const railview::Composition& current() const { return m_composition; }
    QPainterPath shell() const { return m_composition.shell; }
    QPainterPath railClip() const { return m_composition.railClip; }
    QPainterPath panelClip() const { return m_composition.panelClip; }
    QString railClipSvg() const { return railview::svgPathData(m_composition.railClip); }
    QString panelClipSvg() const { return railview::svgPathData(m_composition.panelClip); }
    QRect railLayerRect() const { return railview::layerBounds(m_composition.railClip); }
    QRect shellRect() const { return railview::layerBounds(m_composition.shell); }
    QPainterPath shellInRect() const { return m_composition.shell.translated(-shellRect().topLeft()); }
    QRect panelLayerRect() const { return railview::layerBounds(m_composition.panelClip); }
    QRectF panelRect() const { return m_composition.panelRect; }
    QRectF railRect() const { return m_composition.railRect; }
    double railOpacity() const { return m_composition.railOpacity; }
    QRectF peekRect() const { return m_composition.peekRect; }
    double peekOpacity() const { return m_composition.peekOpacity; }
    bool showsPanels() const { return m_composition.showsPanels(); }
    bool showsStrip() const { return m_composition.showsStrip(); }
    QList<qreal> itemOffsets() const;
    QStringList layerIDs() const;
    QList<qreal> layerOpacities() const;
    QList<qreal> layerOffsets() const;
    QString presentedPeekID() const { return m_presentedPeekID; }
    bool recorderRecording() const;
    bool meetingRecording() const;
    QString stripTooltip() const;
    QString stripAccessibilityValue() const;
    QString stripAccessibilityAction() const;
    int mediaRevision() const { return m_mediaRevision; }

    // The module's store for its view; null for a module without one.
    Q_INVOKABLE QObject* store(const QString& moduleID) const;
    // The meetings hub, for the capture module's Meetings tab.
    Q_INVOKABLE QObject* meetingStore() const;
    // The agenda's meeting hooks (KorvelAgendaHooks).
    Q_INVOKABLE QObject* agendaHooks() const;
    // What a meeting's detail view reads besides the store: the user defaults its switches
    // persist in, and whether the local language model can write notes.
    Q_INVOKABLE QObject* meetingDefaults() const;
    Q_INVOKABLE QObject* meetingNotesAvailability() const;
    // The clipboard, mail composer and save dialog of every meeting detail view.
    Q_INVOKABLE QObject* meetingDetailServices() const;
    // The lines of the live transcript while a meeting records; null when the meeting store
    // keeps none.
    Q_INVOKABLE QObject* liveTranscriptFeed() const;
    // The QML file of the module's content view; empty while the module has none.
    Q_INVOKABLE QString contentUrl(const QString& moduleID) const;
    Q_INVOKABLE QString accessoryUrl(const QString& moduleID) const;
    // The store the module's accessory shows: the meetings hub for the now-playing bar.
    Q_INVOKABLE QObject* accessoryStore(const QString& moduleID) const;
    // What the panel hands the module's content besides its store: {paste: whether the
    // shell pastes clipboard entries, so the content need not copy them back itself}.
    Q_INVOKABLE QVariantMap contentHooks(const QString& moduleID) const;
    // Pastes the clipboard entry through the shell for this rail's display; nothing while
    // the shell has no paste action or the entry is gone.
    Q_INVOKABLE void pasteClipboardEntry(qint64 entryID);
    Q_INVOKABLE double sourceOffset(const QString& moduleID) const;
    // The module's catalogue row as the views read it; empty for an unknown id.
    Q_INVOKABLE QVariantMap module(const QString& moduleID) const;
    // {text, symbol} of the shelf item's menu entry; empty when there is none.
    Q_INVOKABLE QVariantMap shelfMenuEntry(const QString& moduleID) const;
    Q_INVOKABLE bool glyphTakesClicks(const QString& moduleID, bool recorderRecording, bool meetingRecording,
                                      const QString& glyphCase) const;
    Q_INVOKABLE void dismissCall();
    // The activity glyph's buttons: the recording of `moduleID` (the voice recorder's, or the
    // meeting's on the agenda) pauses or resumes, or stops and is saved; the detected call is
    // recorded; the automatic stop's countdown is called off.
    Q_INVOKABLE void togglePauseRecording(const QString& moduleID);
    Q_INVOKABLE void stopRecording(const QString& moduleID);
    Q_INVOKABLE void recordCall();
    Q_INVOKABLE void keepRecording();
    // The media glyph's artwork address (empty for none) and glow colours.
    Q_INVOKABLE QString mediaArtworkSource(bool showsWhenPaused) const;
    Q_INVOKABLE QColor mediaGlowColor(int index, const QColor& accent) const;
    Q_INVOKABLE void toggleShelfPeek(const QString& moduleID);
    Q_INVOKABLE QString peekHideLabel(const QString& moduleID) const;
    Q_INVOKABLE QString peekOpenLabel(const QString& moduleID) const;
    Q_INVOKABLE void openModule(const QString& moduleID);
    Q_INVOKABLE void openPeek(const QString& moduleID);
    Q_INVOKABLE void dismissPeek();
    // The back button and Escape: closes the panel, the rail stays.
    Q_INVOKABLE void closeModule();
    Q_INVOKABLE void togglePinFromAccessibility();
    Q_INVOKABLE void pullChanged(double dx, double dy, double startY);
    Q_INVOKABLE void pullEnded(double dx);
    Q_INVOKABLE void pullCancelled();
    // A drop over the canvas: file URLs, or image data with its MIME type.
    Q_INVOKABLE void setDropHovering(bool hovering);
    Q_INVOKABLE bool receiveDroppedUrls(const QList<QUrl>& urls);

    // Sets every presentation target from the rail state; `peeking` overrides the peek.
    void updatePresentation(std::optional<bool> peeking = std::nullopt);

signals:
    void modulesChanged();
    void appearanceChanged();
    void frameChanged();
    void layersChanged();
    void presentedPeekIDChanged();
    void stripChanged();
    void recordingChanged();
    void mediaChanged();

private:
    void recompose();
    void peekChanged();
    // The reminders view's model over the model's store; null when that store is not the
    // folder-backed one (a test's store).
    RemindersViewModel* remindersView() const;

    KorvelModel& m_model;
    KorvelRailState& m_rail;
    DockPresentation& m_presentation;
    RailPullGesture m_pull;
    KorvelRailModulesModel m_modules{this};
    railview::Composition m_composition;
    QStringList m_moduleIDs;
    QString m_presentedPeekID;
    mutable std::unique_ptr<RemindersViewModel> m_remindersView;
    int m_artworkRevision = 0;
    int m_mediaRevision = 0;
};

} // namespace korvel
