#pragma once
// The design tokens as QML sees them: the named colours, the text colour rule, the press
// feedback, the animation curves and the process-wide accessibility answers.

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class DesignTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tokens)
    QML_SINGLETON
    Q_PROPERTY(QColor dockText READ dockText CONSTANT)
    Q_PROPERTY(QColor dockSecondary READ dockSecondary CONSTANT)
    Q_PROPERTY(QColor dockSurface READ dockSurface CONSTANT)
    Q_PROPERTY(QColor dockCoral READ dockCoral CONSTANT)
    Q_PROPERTY(QColor dockMint READ dockMint CONSTANT)
    Q_PROPERTY(QColor dockLavender READ dockLavender CONSTANT)
    Q_PROPERTY(QColor dockBlue READ dockBlue CONSTANT)
    Q_PROPERTY(QColor dockYellow READ dockYellow CONSTANT)
    Q_PROPERTY(QColor recordingRed READ recordingRed CONSTANT)
    Q_PROPERTY(double pressShift MEMBER m_pressShift CONSTANT)
    // Hover time before a button's help text shows.
    Q_PROPERTY(int helpDelayMilliseconds MEMBER m_helpDelayMilliseconds CONSTANT)
    Q_PROPERTY(double sectionLabelFontSize MEMBER m_sectionLabelFontSize CONSTANT)
    Q_PROPERTY(double sectionLabelTracking MEMBER m_sectionLabelTracking CONSTANT)
    Q_PROPERTY(double settleSpring READ settleSpring CONSTANT)
    Q_PROPERTY(double settleDamping READ settleDamping CONSTANT)
    Q_PROPERTY(int reducedSettleMilliseconds READ reducedSettleMilliseconds CONSTANT)
    Q_PROPERTY(double calendarPhaseSpring READ calendarPhaseSpring CONSTANT)
    Q_PROPERTY(double calendarPhaseDamping READ calendarPhaseDamping CONSTANT)
    Q_PROPERTY(int calendarProgressMilliseconds READ calendarProgressMilliseconds CONSTANT)
    Q_PROPERTY(double digitRollSpring READ digitRollSpring CONSTANT)
    Q_PROPERTY(double digitRollDamping READ digitRollDamping CONSTANT)
    // The shades the views draw with, named by what they are for. Most are white or black at
    // an opacity, over the dark panels; every view takes its colours from here.
    Q_PROPERTY(QColor separator MEMBER m_separator CONSTANT)
    Q_PROPERTY(QColor headerSeparator MEMBER m_headerSeparator CONSTANT)
    Q_PROPERTY(QColor settingsSeparator MEMBER m_settingsSeparator CONSTANT)
    Q_PROPERTY(QColor timelineMark MEMBER m_timelineMark CONSTANT)
    Q_PROPERTY(QColor subtleFill MEMBER m_subtleFill CONSTANT)
    Q_PROPERTY(QColor cardFill MEMBER m_cardFill CONSTANT)
    Q_PROPERTY(QColor chipFill MEMBER m_chipFill CONSTANT)
    Q_PROPERTY(QColor fieldFill MEMBER m_fieldFill CONSTANT)
    Q_PROPERTY(QColor fieldFillFocused MEMBER m_fieldFillFocused CONSTANT)
    Q_PROPERTY(QColor raisedFill MEMBER m_raisedFill CONSTANT)
    Q_PROPERTY(QColor buttonFill MEMBER m_buttonFill CONSTANT)
    Q_PROPERTY(QColor pressedFill MEMBER m_pressedFill CONSTANT)
    Q_PROPERTY(QColor selectedTabFill MEMBER m_selectedTabFill CONSTANT)
    Q_PROPERTY(QColor selectedChoiceFill MEMBER m_selectedChoiceFill CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER m_cardBorder CONSTANT)
    Q_PROPERTY(QColor panelBorder MEMBER m_panelBorder CONSTANT)
    Q_PROPERTY(QColor choiceBorder MEMBER m_choiceBorder CONSTANT)
    Q_PROPERTY(QColor sliderTrack MEMBER m_sliderTrack CONSTANT)
    Q_PROPERTY(QColor mediaTrack MEMBER m_mediaTrack CONSTANT)
    Q_PROPERTY(QColor downloadTrack MEMBER m_downloadTrack CONSTANT)
    Q_PROPERTY(QColor idleWaveform MEMBER m_idleWaveform CONSTANT)
    Q_PROPERTY(QColor pendingStep MEMBER m_pendingStep CONSTANT)
    Q_PROPERTY(QColor switchOffFill MEMBER m_switchOffFill CONSTANT)
    Q_PROPERTY(QColor switchOffBorder MEMBER m_switchOffBorder CONSTANT)
    Q_PROPERTY(QColor switchOffThumb MEMBER m_switchOffThumb CONSTANT)
    Q_PROPERTY(QColor switchOnThumb MEMBER m_switchOnThumb CONSTANT)
    Q_PROPERTY(QColor recordRing MEMBER m_recordRing CONSTANT)
    Q_PROPERTY(QColor recordFace MEMBER m_recordFace CONSTANT)
    Q_PROPERTY(QColor recordFacePressed MEMBER m_recordFacePressed CONSTANT)
    Q_PROPERTY(QColor colorWellBorder MEMBER m_colorWellBorder CONSTANT)
    Q_PROPERTY(QColor panelTitle MEMBER m_panelTitle CONSTANT)
    Q_PROPERTY(QColor panelChevron MEMBER m_panelChevron CONSTANT)
    Q_PROPERTY(QColor mapHoverLine MEMBER m_mapHoverLine CONSTANT)
    Q_PROPERTY(QColor knobBorder MEMBER m_knobBorder CONSTANT)
    Q_PROPERTY(QColor sliderKnob MEMBER m_sliderKnob CONSTANT)
    Q_PROPERTY(QColor sliderKnobPressed MEMBER m_sliderKnobPressed CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER m_cardShadow CONSTANT)
    Q_PROPERTY(QColor modalScrim MEMBER m_modalScrim CONSTANT)
    Q_PROPERTY(QColor dragHintCursor MEMBER m_dragHintCursor CONSTANT)
    Q_PROPERTY(QColor glassButtonShade MEMBER m_glassButtonShade CONSTANT)
    Q_PROPERTY(QColor glassControlShade MEMBER m_glassControlShade CONSTANT)
    Q_PROPERTY(QColor searchFieldShade MEMBER m_searchFieldShade CONSTANT)
    Q_PROPERTY(QColor sidebarShade MEMBER m_sidebarShade CONSTANT)
    Q_PROPERTY(QColor timelineShade MEMBER m_timelineShade CONSTANT)
    Q_PROPERTY(QColor selectedDayDot MEMBER m_selectedDayDot CONSTANT)
    Q_PROPERTY(QColor dragShadow MEMBER m_dragShadow CONSTANT)
    Q_PROPERTY(QColor mediaControlShadow MEMBER m_mediaControlShadow CONSTANT)
    Q_PROPERTY(QColor mediaPlayShadow MEMBER m_mediaPlayShadow CONSTANT)
    Q_PROPERTY(QColor mediaArtworkShadow MEMBER m_mediaArtworkShadow CONSTANT)
    Q_PROPERTY(QColor mediaGlow MEMBER m_mediaGlow CONSTANT)
    Q_PROPERTY(QColor mediaDiscLight MEMBER m_mediaDiscLight CONSTANT)
    Q_PROPERTY(QColor mediaDiscDark MEMBER m_mediaDiscDark CONSTANT)
    Q_PROPERTY(QColor mediaPlaySymbol MEMBER m_mediaPlaySymbol CONSTANT)
    // Grey levels (for grey()) of the media play button's diagonal gradients, at its start, middle and end.
    Q_PROPERTY(QList<double> mediaPlayRimLevels MEMBER m_mediaPlayRimLevels CONSTANT)
    Q_PROPERTY(QList<double> mediaPlayFaceLevels MEMBER m_mediaPlayFaceLevels CONSTANT)
    Q_PROPERTY(QColor dialogSurface MEMBER m_dialogSurface CONSTANT)
    Q_PROPERTY(QColor welcomeSurface MEMBER m_welcomeSurface CONSTANT)
    Q_PROPERTY(QColor welcomeSurfaceOpaque MEMBER m_welcomeSurfaceOpaque CONSTANT)
    Q_PROPERTY(QColor destructiveFill MEMBER m_destructiveFill CONSTANT)
    Q_PROPERTY(QColor destructiveFillPressed MEMBER m_destructiveFillPressed CONSTANT)
    Q_PROPERTY(QColor highlightText MEMBER m_highlightText CONSTANT)
    Q_PROPERTY(QColor playheadFill MEMBER m_playheadFill CONSTANT)
    Q_PROPERTY(QColor selectedDayText MEMBER m_selectedDayText CONSTANT)
    Q_PROPERTY(QColor maskOpaque MEMBER m_maskOpaque CONSTANT)
    // The keyboard focus ring (FocusRing): a band of focusRing between two hairlines of
    // focusRingOutline, so one of them stands out on any surface, light or dark.
    Q_PROPERTY(QColor focusRing MEMBER m_focusRing CONSTANT)
    Q_PROPERTY(QColor focusRingOutline MEMBER m_focusRingOutline CONSTANT)
    Q_PROPERTY(double focusRingWidth MEMBER m_focusRingWidth CONSTANT)
    Q_PROPERTY(double focusRingOutlineWidth MEMBER m_focusRingOutlineWidth CONSTANT)
    // Opacities of a colour the view is given (the accent, the text colours), for withAlpha()
    // or withOpacity(); a view that needs another adds one here, named for what it is for.
    Q_PROPERTY(double textSelectionAlpha MEMBER m_textSelectionAlpha CONSTANT)
    Q_PROPERTY(double accentQuietCardAlpha MEMBER m_accentQuietCardAlpha CONSTANT)
    Q_PROPERTY(double accentCardAlpha MEMBER m_accentCardAlpha CONSTANT)
    Q_PROPERTY(double accentMarkedAlpha MEMBER m_accentMarkedAlpha CONSTANT)
    Q_PROPERTY(double accentPillAlpha MEMBER m_accentPillAlpha CONSTANT)
    Q_PROPERTY(double accentBadgeAlpha MEMBER m_accentBadgeAlpha CONSTANT)
    Q_PROPERTY(double accentTintAlpha MEMBER m_accentTintAlpha CONSTANT)
    Q_PROPERTY(double accentBorderAlpha MEMBER m_accentBorderAlpha CONSTANT)
    Q_PROPERTY(double accentTodayAlpha MEMBER m_accentTodayAlpha CONSTANT)
    Q_PROPERTY(double accentDayDotAlpha MEMBER m_accentDayDotAlpha CONSTANT)
    Q_PROPERTY(double accentSymbolAlpha MEMBER m_accentSymbolAlpha CONSTANT)
    Q_PROPERTY(double dayTitleAlpha MEMBER m_dayTitleAlpha CONSTANT)
    Q_PROPERTY(double secondarySymbolAlpha MEMBER m_secondarySymbolAlpha CONSTANT)
    Q_PROPERTY(double emptyDayAlpha MEMBER m_emptyDayAlpha CONSTANT)
    Q_PROPERTY(double symbolTileAlpha MEMBER m_symbolTileAlpha CONSTANT)
    Q_PROPERTY(double listTileAlpha MEMBER m_listTileAlpha CONSTANT)
    Q_PROPERTY(double accentPanelCardAlpha MEMBER m_accentPanelCardAlpha CONSTANT)
    Q_PROPERTY(double accentChipAlpha MEMBER m_accentChipAlpha CONSTANT)
    Q_PROPERTY(double accentQuietPillAlpha MEMBER m_accentQuietPillAlpha CONSTANT)
    Q_PROPERTY(double accentEmptyPillAlpha MEMBER m_accentEmptyPillAlpha CONSTANT)
    Q_PROPERTY(double operatorKeyAlpha MEMBER m_operatorKeyAlpha CONSTANT)
    Q_PROPERTY(double equalsKeyAlpha MEMBER m_equalsKeyAlpha CONSTANT)
    Q_PROPERTY(double dropTargetAlpha MEMBER m_dropTargetAlpha CONSTANT)
    Q_PROPERTY(double menuHighlightAlpha MEMBER m_menuHighlightAlpha CONSTANT)
    Q_PROPERTY(double selectedFileAlpha MEMBER m_selectedFileAlpha CONSTANT)
    Q_PROPERTY(double selectedFileBorderAlpha MEMBER m_selectedFileBorderAlpha CONSTANT)
    Q_PROPERTY(double playingPassageAlpha MEMBER m_playingPassageAlpha CONSTANT)
    Q_PROPERTY(double playingTurnAlpha MEMBER m_playingTurnAlpha CONSTANT)
    Q_PROPERTY(double playingTopicBorderAlpha MEMBER m_playingTopicBorderAlpha CONSTANT)
    Q_PROPERTY(double playingTopicTileAlpha MEMBER m_playingTopicTileAlpha CONSTANT)
    Q_PROPERTY(double recordDiscAlpha MEMBER m_recordDiscAlpha CONSTANT)
    Q_PROPERTY(double recordDiscHoverAlpha MEMBER m_recordDiscHoverAlpha CONSTANT)
    Q_PROPERTY(double recordGlassTopAlpha MEMBER m_recordGlassTopAlpha CONSTANT)
    Q_PROPERTY(double recordGlassBottomAlpha MEMBER m_recordGlassBottomAlpha CONSTANT)
    Q_PROPERTY(double switchOnBorderAlpha MEMBER m_switchOnBorderAlpha CONSTANT)
    Q_PROPERTY(double checkRingAlpha MEMBER m_checkRingAlpha CONSTANT)
    Q_PROPERTY(double dragRowBorderAlpha MEMBER m_dragRowBorderAlpha CONSTANT)
    Q_PROPERTY(double latestPillBorderAlpha MEMBER m_latestPillBorderAlpha CONSTANT)
    Q_PROPERTY(double agendaLineAlpha MEMBER m_agendaLineAlpha CONSTANT)
    Q_PROPERTY(double doneStepAlpha MEMBER m_doneStepAlpha CONSTANT)
    Q_PROPERTY(double footnoteSymbolAlpha MEMBER m_footnoteSymbolAlpha CONSTANT)
    Q_PROPERTY(double scrubberFillAlpha MEMBER m_scrubberFillAlpha CONSTANT)
    Q_PROPERTY(double settingsValueAlpha MEMBER m_settingsValueAlpha CONSTANT)
    Q_PROPERTY(double progressGrooveAlpha MEMBER m_progressGrooveAlpha CONSTANT)
    Q_PROPERTY(double disabledProgressAlpha MEMBER m_disabledProgressAlpha CONSTANT)
    Q_PROPERTY(double disabledKnobAlpha MEMBER m_disabledKnobAlpha CONSTANT)
    Q_PROPERTY(double bodySelectionAlpha MEMBER m_bodySelectionAlpha CONSTANT)
    Q_PROPERTY(double transcriptSelectionAlpha MEMBER m_transcriptSelectionAlpha CONSTANT)
    Q_PROPERTY(double quietTextAlpha MEMBER m_quietTextAlpha CONSTANT)
    Q_PROPERTY(double quietSymbolAlpha MEMBER m_quietSymbolAlpha CONSTANT)
    Q_PROPERTY(double closeSymbolAlpha MEMBER m_closeSymbolAlpha CONSTANT)
    Q_PROPERTY(double detailTextAlpha MEMBER m_detailTextAlpha CONSTANT)
    Q_PROPERTY(double bulletDotAlpha MEMBER m_bulletDotAlpha CONSTANT)
    Q_PROPERTY(double footnoteTextAlpha MEMBER m_footnoteTextAlpha CONSTANT)
    Q_PROPERTY(double dragHandleAlpha MEMBER m_dragHandleAlpha CONSTANT)
    Q_PROPERTY(double strikeLineAlpha MEMBER m_strikeLineAlpha CONSTANT)
    Q_PROPERTY(double onAccentQuietTextAlpha MEMBER m_onAccentQuietTextAlpha CONSTANT)
    Q_PROPERTY(double floatingBarAlpha MEMBER m_floatingBarAlpha CONSTANT)
    Q_PROPERTY(double noticeCardAlpha MEMBER m_noticeCardAlpha CONSTANT)
    // Opacities of a whole item, for its opacity.
    Q_PROPERTY(double disabledControlOpacity MEMBER m_disabledControlOpacity CONSTANT)
    Q_PROPERTY(double disabledRowOpacity MEMBER m_disabledRowOpacity CONSTANT)
    Q_PROPERTY(double disabledCheckOpacity MEMBER m_disabledCheckOpacity CONSTANT)
    Q_PROPERTY(double pressedOpacity MEMBER m_pressedOpacity CONSTANT)
    Q_PROPERTY(double focusGlowOpacity MEMBER m_focusGlowOpacity CONSTANT)
    Q_PROPERTY(double dragHintOpacity MEMBER m_dragHintOpacity CONSTANT)
    Q_PROPERTY(bool reducesMotion READ reducesMotion NOTIFY accessibilityChanged)
    Q_PROPERTY(bool reducesTransparency READ reducesTransparency NOTIFY accessibilityChanged)
public:
    explicit DesignTokens(QObject* parent = nullptr);

    QColor dockText() const;
    QColor dockSecondary() const;
    QColor dockSurface() const;
    QColor dockCoral() const;
    QColor dockMint() const;
    QColor dockLavender() const;
    QColor dockBlue() const;
    QColor dockYellow() const;
    // The desktop's usual red, for the recorder's dot.
    QColor recordingRed() const;
    Q_INVOKABLE QColor contrastingText(const QColor& color) const;
    // `color` with its opacity multiplied by `factor`.
    Q_INVOKABLE QColor withOpacity(const QColor& color, double factor) const;
    // `color` with the opacity `alpha` in place of its own.
    Q_INVOKABLE QColor withAlpha(const QColor& color, double alpha) const;
    // `from` moved towards `to` by `amount` (0: from, 1: to), each channel and the opacity.
    Q_INVOKABLE QColor mix(const QColor& from, const QColor& to, double amount) const;
    // An opaque grey of the lightness `level` (0 black, 1 white), for shades a view computes.
    Q_INVOKABLE QColor grey(double level) const;

    double settleSpring() const;
    double settleDamping() const;
    int reducedSettleMilliseconds() const;
    double calendarPhaseSpring() const;
    double calendarPhaseDamping() const;
    int calendarProgressMilliseconds() const;
    double digitRollSpring() const;
    double digitRollDamping() const;

    // Read from the process-wide answers at each call.
    bool reducesMotion() const;
    bool reducesTransparency() const;

signals:
    void accessibilityChanged();

private:
    double m_pressShift = 1.5;
    int m_helpDelayMilliseconds = 700;
    QColor m_separator = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.08f); // A hairline between rows or sections.
    QColor m_headerSeparator = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f); // The hairline under a panel's header or a note's title.
    QColor m_settingsSeparator = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.055f); // The hairline between the rows of a settings group.
    QColor m_timelineMark = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.12f); // The agenda's timeline rule and an event's empty dot.
    QColor m_subtleFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.035f); // The faintest fill: a tab strip's track, a closed card, a hovered row.
    QColor m_cardFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.045f); // A card on a panel.
    QColor m_chipFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.055f); // A chip, a pill, a key, a segmented choice's track.
    QColor m_fieldFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.065f); // A search field or a round button at rest.
    QColor m_fieldFillFocused = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f); // A search field with the keyboard focus.
    QColor m_raisedFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.07f); // A pill button, a sheet's card, a dialog's choice at rest.
    QColor m_buttonFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.08f); // A plain button of a form.
    QColor m_pressedFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.12f); // A dialog's choice held down.
    QColor m_selectedTabFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f); // The selected tab of a tab strip.
    QColor m_selectedChoiceFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.14f); // The selected choice of a small segmented control.
    QColor m_cardBorder = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f); // The edge of a dialog, a floating bar or a picture.
    QColor m_panelBorder = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.16f); // The edge of a welcome card or a bordered button.
    QColor m_choiceBorder = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.06f); // The edge of a choice's card.
    QColor m_sliderTrack = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.12f); // A settings slider's groove.
    QColor m_mediaTrack = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.14f); // The media player's progress groove.
    QColor m_downloadTrack = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.08f); // A download's progress groove.
    QColor m_idleWaveform = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.16f); // The recorder's waveform bars while nothing records.
    QColor m_pendingStep = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.13f); // A step of the welcome guide not reached yet.
    QColor m_switchOffFill = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.085f); // A switch's track when off.
    QColor m_switchOffBorder = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.19f); // A switch's edge when off.
    QColor m_switchOffThumb = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.7f); // A switch's thumb when off.
    QColor m_switchOnThumb = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.82f); // A switch's thumb when on, over the accent.
    QColor m_recordRing = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.24f); // The ring around the record button.
    QColor m_recordFace = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.94f); // The record button's face.
    QColor m_recordFacePressed = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.99f); // The record button's face held down.
    QColor m_colorWellBorder = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.28f); // The edge of a colour well.
    QColor m_panelTitle = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.52f); // A module panel's title in the rail.
    QColor m_panelChevron = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.4f); // The chevron beside a module panel's title.
    QColor m_mapHoverLine = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.55f); // The line under the pointer on a meeting's map.
    QColor m_knobBorder = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.25f); // The edge of a light knob or playhead.
    QColor m_sliderKnob = QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1.0f); // A settings slider's knob.
    QColor m_sliderKnobPressed = QColor::fromRgbF(0.86f, 0.86f, 0.86f, 1.0f); // A settings slider's knob held down.
    QColor m_cardShadow = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.25f); // The shadow under a floating welcome card.
    QColor m_modalScrim = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.45f); // The dimming behind a modal sheet.
    QColor m_dragHintCursor = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.5f); // The pointer drawn in the drag hint.
    QColor m_glassButtonShade = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.2f); // The shade over a small round glass button.
    QColor m_glassControlShade = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.24f); // The shade over a glass pill control.
    QColor m_searchFieldShade = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.3f); // The shade over the search window's field.
    QColor m_sidebarShade = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.26f); // The shade over the search window's sidebar.
    QColor m_timelineShade = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.32f); // The shade over the search window's timeline.
    QColor m_selectedDayDot = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.7f); // A day's dot on a selected (accent) day cell.
    QColor m_dragShadow = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.35f); // The shadow of a tile being dragged.
    QColor m_mediaControlShadow = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.4f); // The shadow under the media controls.
    QColor m_mediaPlayShadow = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.6f); // The shadow under the media play button.
    QColor m_mediaArtworkShadow = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.5f); // The shadow under the media artwork.
    QColor m_mediaGlow = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.12f); // The glow around the media play button.
    QColor m_mediaDiscLight = QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1.0f); // The lit edge of the media disc with no artwork.
    QColor m_mediaDiscDark = QColor::fromRgbF(0.045f, 0.045f, 0.045f, 1.0f); // The dark edge of the media disc with no artwork.
    QColor m_mediaPlaySymbol = QColor::fromRgbF(0.09f, 0.09f, 0.09f, 1.0f); // The play symbol on the media's light button.
    QList<double> m_mediaPlayRimLevels{0.99, 0.52, 0.83}; // The media play button's rim.
    QList<double> m_mediaPlayFaceLevels{0.87, 1.0, 0.68}; // The media play button's face.
    QColor m_dialogSurface = QColor::fromRgbF(0.13f, 0.13f, 0.14f, 0.98f); // A confirmation dialog's card.
    QColor m_welcomeSurface = QColor::fromRgbF(0.075f, 0.066f, 0.062f, 0.94f); // A welcome card over the desktop.
    QColor m_welcomeSurfaceOpaque = QColor::fromRgbF(0.075f, 0.066f, 0.062f, 1.0f); // A welcome card when transparency is reduced.
    QColor m_destructiveFill = QColor::fromRgbF(1.0f, 0.32f, 0.22f, 0.14f); // A destructive choice at rest.
    QColor m_destructiveFillPressed = QColor::fromRgbF(1.0f, 0.32f, 0.22f, 0.22f); // A destructive choice held down.
    QColor m_highlightText = QColor::fromRgbF(0.2f, 0.13f, 0.09f, 1.0f); // Text over a light, warm highlight button.
    QColor m_playheadFill = QColor(Qt::white); // A meeting's playhead, and its player's knob while it moves.
    QColor m_selectedDayText = QColor(Qt::black); // A selected day's number on its light disc.
    QColor m_maskOpaque = QColor(Qt::black); // Where a mask keeps what it covers: only its alpha counts.
    QColor m_focusRing = QColor(240, 200, 168); // The band of the keyboard focus ring, a light accent.
    QColor m_focusRingOutline = QColor(18, 14, 12); // The hairlines on both sides of the band.
    double m_focusRingWidth = 2;
    double m_focusRingOutlineWidth = 1;
    double m_textSelectionAlpha = 0.4; // Selected text's highlight, of the accent.
    double m_accentQuietCardAlpha = 0.045; // A card tinted with the accent, faintest.
    double m_accentCardAlpha = 0.065; // A card tinted with the accent.
    double m_accentMarkedAlpha = 0.08; // A cell or row marked with the accent (a day with meetings, all dates chosen).
    double m_accentPillAlpha = 0.1; // A pill, badge or round button of the accent.
    double m_accentBadgeAlpha = 0.12; // A selected pill, or a badge or button that stands out, of the accent.
    double m_accentTintAlpha = 0.14; // The accent's tint over the top of a welcome card.
    double m_accentBorderAlpha = 0.2; // The edge of a card or button tinted with the accent.
    double m_accentTodayAlpha = 0.32; // The ring around today.
    double m_accentDayDotAlpha = 0.7; // A day's dot of the accent.
    double m_accentSymbolAlpha = 0.8; // A small symbol or dot of the accent.
    double m_dayTitleAlpha = 0.9; // A day's large title, of the text colour.
    double m_secondarySymbolAlpha = 0.75; // A small symbol in the secondary colour.
    double m_emptyDayAlpha = 0.65; // A day without meetings, of the secondary colour.
    double m_symbolTileAlpha = 0.1; // The tile or disc behind a feature's symbol.
    double m_listTileAlpha = 0.07; // The tile behind a row's symbol in a list of meetings.
    double m_accentPanelCardAlpha = 0.07; // A card of a panel tinted with the accent (a reminder's meeting, pending notes).
    double m_accentChipAlpha = 0.08; // A chip that only labels, of the accent.
    double m_accentQuietPillAlpha = 0.09; // A small pill button, a step quieter than a pill.
    double m_accentEmptyPillAlpha = 0.035; // A pill button with nothing to offer yet.
    double m_operatorKeyAlpha = 0.09; // The calculator's operator keys.
    double m_equalsKeyAlpha = 0.23; // The calculator's equals key.
    double m_dropTargetAlpha = 0.07; // The wash over a panel that files are dragged onto.
    double m_menuHighlightAlpha = 0.18; // A menu item under the pointer or the keyboard.
    double m_selectedFileAlpha = 0.16; // A selected file's fill.
    double m_selectedFileBorderAlpha = 0.65; // A selected file's edge.
    double m_playingPassageAlpha = 0.1; // The recording's passage being played.
    double m_playingTurnAlpha = 0.05; // The transcript's turn being played.
    double m_playingTopicBorderAlpha = 0.35; // The edge of the topic being played.
    double m_playingTopicTileAlpha = 0.24; // The number's disc of the topic being played.
    double m_recordDiscAlpha = 0.24; // The record button's disc.
    double m_recordDiscHoverAlpha = 0.34; // The record button's disc under the pointer.
    double m_recordGlassTopAlpha = 0.42; // The top of the record button's glass.
    double m_recordGlassBottomAlpha = 0.22; // The bottom of the record button's glass.
    double m_switchOnBorderAlpha = 0.8; // A switch's edge when on.
    double m_checkRingAlpha = 0.7; // The ring of a reminder's check button.
    double m_dragRowBorderAlpha = 0.3; // The edge of a row being dragged.
    double m_latestPillBorderAlpha = 0.25; // The edge of the pill that jumps to the latest words.
    double m_agendaLineAlpha = 0.42; // The line joining an agenda's events.
    double m_doneStepAlpha = 0.42; // A step of the welcome guide already done.
    double m_footnoteSymbolAlpha = 0.85; // The symbol beside a welcome page's footnote.
    double m_scrubberFillAlpha = 0.85; // The played part of the media scrubber.
    double m_settingsValueAlpha = 0.9; // A settings slider's fill and the value beside it.
    double m_progressGrooveAlpha = 0.3; // A playback progress bar's groove.
    double m_disabledProgressAlpha = 0.4; // A playback progress bar's fill while it cannot be moved.
    double m_disabledKnobAlpha = 0.6; // A playback progress bar's knob while it cannot be moved.
    double m_bodySelectionAlpha = 0.45; // Selected text in a note's or an event's body.
    double m_transcriptSelectionAlpha = 0.35; // Selected text in a transcript's turn.
    double m_quietTextAlpha = 0.85; // Text a step below the main text: notes, an owner, a due date, a time.
    double m_quietSymbolAlpha = 0.8; // A symbol a step below the text: a mark, a dismiss button, a tool that is off.
    double m_closeSymbolAlpha = 0.65; // The close symbol on a peek.
    double m_detailTextAlpha = 0.7; // The detail beside a settings group's title.
    double m_bulletDotAlpha = 0.7; // A brief's bullet dot.
    double m_footnoteTextAlpha = 0.75; // A small note under a panel's content.
    double m_dragHandleAlpha = 0.6; // A row's drag handle at rest.
    double m_strikeLineAlpha = 0.6; // The line through a word that is replaced.
    double m_onAccentQuietTextAlpha = 0.6; // A small label over an accent fill, below its main text.
    double m_floatingBarAlpha = 0.82; // The surface of a bar floating over content.
    double m_noticeCardAlpha = 0.08; // A notice's card tinted with its warning colour.
    double m_disabledControlOpacity = 0.45; // A control that cannot be used now.
    double m_disabledRowOpacity = 0.5; // A row that cannot be used now, while it is being deleted.
    double m_disabledCheckOpacity = 0.35; // A reminder's check or symbol button that cannot be used now.
    double m_pressedOpacity = 0.65; // A row or symbol held down.
    double m_focusGlowOpacity = 0.32; // The accent ring around a search field with the keyboard focus.
    double m_dragHintOpacity = 0.65; // The arrows and words of the drag hint.
    double m_sectionLabelFontSize = 10;
    double m_sectionLabelTracking = 1.5;
};

} // namespace korvel
