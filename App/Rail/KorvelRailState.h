#pragma once
// The observable state of one rail (one display): whether it is revealed or pinned, which
// module panel is open, and the drop, pin-pull and peek flags. It decides what opening,
// selecting, dismissing, pinning and dropping mean; its controller decides when. Every
// animated change is made while `transitionCurve` names its curve. Main thread only.

#include "App/Rail/RailCurve.h"
#include "Core/Clock.h"
#include "Shared/Catalog/KorvelModule.h"
#include "Shared/Preferences/PreferenceEnums.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace korvel {

class KorvelModel;
class PreferencesSubscription;

class KorvelRailState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(bool isRevealed READ isRevealed NOTIFY isRevealedChanged)
    Q_PROPERTY(bool isPinned READ isPinned WRITE setPinned NOTIFY isPinnedChanged)
    // The open module's id; empty while no panel is open.
    Q_PROPERTY(QString selectedID READ selectedIDText NOTIFY selectedIDChanged)
    Q_PROPERTY(int clipboardFocusRequest READ clipboardFocusRequest NOTIFY clipboardFocusRequestChanged)
    Q_PROPERTY(bool isDropTarget READ isDropTarget WRITE setDropTarget NOTIFY isDropTargetChanged)
    Q_PROPERTY(bool isPinPullActive READ isPinPullActive NOTIFY isPinPullActiveChanged)
    Q_PROPERTY(bool isFileDragApproaching READ isFileDragApproaching NOTIFY isFileDragApproachingChanged)
    // The module whose live-activity peek this rail shows; empty for none.
    Q_PROPERTY(QString activityPeekID READ activityPeekIDText NOTIFY activityPeekIDChanged)
    Q_PROPERTY(korvel::RailCurve::Kind transitionCurve READ transitionCurve NOTIFY transitionCurveChanged)
public:
    using PinChange = std::function<void(bool isPinned)>;
    // Plays a haptic through the feedback player, which applies the user's haptic settings.
    using HapticPlayer = std::function<void(HapticAction)>;

    KorvelRailState(QString id, KorvelModel& model, bool isPinned, PinChange onPinChange,
                    const Clock& clock = SystemClock::shared(), QObject* parent = nullptr);
    ~KorvelRailState() override;

    void setHapticPlayer(HapticPlayer player) { m_playHaptic = std::move(player); }

    QString id() const { return m_id; }
    KorvelModel& model() const { return m_model; }
    bool isRevealed() const { return m_isRevealed; }
    bool isPinned() const { return m_isPinned; }
    // Tells onPinChange after every assignment that changes the value.
    void setPinned(bool pinned);
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    QString selectedIDText() const { return m_selectedID.value_or(QString()); }
    // The enabled module whose panel is open; nullopt when none is open or it is no longer enabled.
    std::optional<KorvelModule> selected() const;
    int clipboardFocusRequest() const { return m_clipboardFocusRequest; }
    // A clipboard keyboard session begins: the clipboard module focuses its search field.
    void requestClipboardFocus();
    bool isDropTarget() const { return m_isDropTarget; }
    void setDropTarget(bool value);
    bool isPinPullActive() const { return m_isPinPullActive; }
    bool suppressesHoverReveal() const { return m_suppressesHoverReveal; }
    void setSuppressesHoverReveal(bool value) { m_suppressesHoverReveal = value; }
    bool isFileDragApproaching() const { return m_isFileDragApproaching; }
    const std::optional<QString>& activityPeekID() const { return m_activityPeekID; }
    QString activityPeekIDText() const { return m_activityPeekID.value_or(QString()); }
    void setActivityPeekID(std::optional<QString> moduleID);
    RailCurve::Kind transitionCurve() const { return m_transitionCurve; }

    // Runs `change` as one change animated with `curve` (for callers that animate
    // collapseWidget() or dismiss() themselves).
    void withCurve(RailCurve::Kind curve, const std::function<void()>& change);

    // Plays the haptic through the feedback player, if one is set.
    void playHaptic(HapticAction action);

    // Opens the rail; nothing when it is already open.
    Q_INVOKABLE void reveal(bool haptic);
    // Opens the module's panel, or closes it when it is already open; ids of modules that
    // are not shown are ignored.
    Q_INVOKABLE void select(QString moduleID);
    // select(), except that the agenda goes to the running meeting recording's module.
    Q_INVOKABLE void open(QString moduleID);
    // Closes the panel; the rail stays open.
    Q_INVOKABLE void collapseWidget();
    // Closes the panel and the rail and unpins it.
    Q_INVOKABLE void dismiss();
    // Starts a pull-to-pin gesture unless the rail is hidden or a pull or drop is under way.
    Q_INVOKABLE bool beginPinPull();
    // Ends the gesture: nullopt cancelled, true pins, false unpins and hides.
    void finishPinPull(std::optional<bool> pin);
    // Hands a drop to the file tray; refused while the file tray module is off.
    bool receiveDrop(const QMimeData& providers);
    // The hover evaluation's file-drag result; only counts while the file tray module is on.
    void setFileDragApproaching(bool approaching);

signals:
    void isRevealedChanged();
    void isPinnedChanged();
    void selectedIDChanged();
    void clipboardFocusRequestChanged();
    void isDropTargetChanged();
    void isPinPullActiveChanged();
    void isFileDragApproachingChanged();
    void activityPeekIDChanged();
    void transitionCurveChanged();
    // The rail's module list may have changed.
    void modulesChanged();

private:
    bool isShown(const QString& moduleID) const;
    bool filesEnabled() const;
    void setRevealed(bool value);
    void setSelectedID(std::optional<QString> value);
    void setPinPullActive(bool value);
    void assignFileDragApproaching(bool value);
    void clearDropFlags();
    void preferencesChanged();

    const QString m_id;
    KorvelModel& m_model;
    const Clock& m_clock;
    bool m_isRevealed = false;
    bool m_isPinned;
    std::optional<QString> m_selectedID;
    int m_clipboardFocusRequest = 0;
    bool m_isDropTarget = false;
    bool m_isPinPullActive = false;
    bool m_suppressesHoverReveal = false;
    bool m_isFileDragApproaching = false;
    std::optional<QString> m_activityPeekID;
    PinChange m_onPinChange;
    HapticPlayer m_playHaptic;
    RailCurve::Kind m_transitionCurve = RailCurve::Kind::none;
    std::unique_ptr<PreferencesSubscription> m_preferencesSubscription;
};

} // namespace korvel
