#pragma once
// The state behind the "Your Korvlets" list: the rows in the user's order, the drag in
// progress with its three states, the moves of the context menu and the keyboard, and the
// icon colours. Every change goes at once into the preferences;
// a drag writes the order only when the dragged row's slot changes, and a cancelled drag
// writes back exactly the order stored when it began. A colour being picked is previewed
// (shown, not written) until it is stored or cancelled. Main thread only.
//
// States: Idle (no drag); Dragging (a drag recorded: other rows' gestures and menu moves do
// nothing); Ignoring (a drag was cancelled while the button is still held: every gesture
// change does nothing until the gesture ends; menu moves work).

#include "Settings/Korvlets/KorvletRowsModel.h"
#include "Shared/Catalog/KorvletDescriptor.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvel {

class KorvelSettingsController;

class KorvletSettingsListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The shared preferences.
    Q_PROPERTY(KorvelPreferences* preferences READ preferences WRITE setPreferences NOTIFY preferencesObjectChanged)
    // The settings window's controller: its preferences, and its
    // catalogue taken once as the rows, since the rows stay put while the order changes.
    Q_PROPERTY(KorvelSettingsController* settings READ settings WRITE setSettings NOTIFY settingsObjectChanged)
    Q_MOC_INCLUDE("Settings/KorvelSettingsController.h")
    // The catalogue, one row per module.
    Q_PROPERTY(korvel::KorvletRowsModel* rows READ rows CONSTANT)
    // The ids of the rows in display order.
    Q_PROPERTY(QStringList order READ order NOTIFY preferencesChanged)
    Q_PROPERTY(State state READ state NOTIFY dragChanged)
    Q_PROPERTY(QString draggedID READ draggedID NOTIFY dragChanged)
    Q_PROPERTY(int draggedInitialIndex READ draggedInitialIndex NOTIFY dragChanged)
    Q_PROPERTY(double translationX READ translationX NOTIFY dragChanged)
    Q_PROPERTY(double translationY READ translationY NOTIFY dragChanged)
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(bool hasIconColors READ hasIconColors NOTIFY preferencesChanged)
    Q_PROPERTY(bool usesColorIcons READ usesColorIcons NOTIFY preferencesChanged)
    // Bumped on every change of the preferences; bindings that call the lookups read it.
    Q_PROPERTY(int revision READ revision NOTIFY preferencesChanged)
public:
    enum class State { idle, dragging, ignoring };
    Q_ENUM(State)
    static constexpr double kRowHeight = 44;

    explicit KorvletSettingsListController(QObject* parent = nullptr);
    KorvletSettingsListController(KorvelPreferences* preferences, const std::vector<KorvletDescriptor>& catalog,
                                  QObject* parent = nullptr);

    KorvelPreferences* preferences() const { return m_preferences; }
    void setPreferences(KorvelPreferences* preferences);
    KorvelSettingsController* settings() const { return m_settings; }
    void setSettings(KorvelSettingsController* settings);
    KorvletRowsModel* rows() { return &m_rows; }
    // Takes `catalog` as the rows; a drag in progress is cancelled.
    void setRows(std::vector<KorvletDescriptor> catalog);
    QStringList order() const;
    State state() const;
    QString draggedID() const { return m_drag ? m_drag->id : QString(); }
    int draggedInitialIndex() const { return m_drag ? m_drag->initialIndex : -1; }
    double translationX() const { return m_drag ? m_drag->translationX : 0; }
    double translationY() const { return m_drag ? m_drag->translationY : 0; }
    double rowHeight() const { return kRowHeight; }
    bool hasIconColors() const;
    bool usesColorIcons() const;
    int revision() const { return m_revision; }

    // The place of `id` in display order, -1 when it has no row.
    Q_INVOKABLE int indexOf(const QString& id) const { return order().indexOf(id); }
    // A change of the drag gesture of `id`'s row: the translation since it began, in points.
    Q_INVOKABLE void gestureChanged(const QString& id, double translationX, double translationY);
    // The gesture of `id`'s row ended: released (`completed`) or taken away without a release.
    Q_INVOKABLE void gestureEnded(const QString& id, bool completed);
    // Puts back the order stored when the drag began; with the button still held the rest
    // of that gesture is ignored. Escape, the application turning inactive, the list going away.
    Q_INVOKABLE void cancelDrag();
    // Moves `id` one slot up (-1) or down (+1); nothing while dragging or at either end.
    Q_INVOKABLE void move(const QString& id, int direction);
    // Whether `move` in that direction would move `id` (the menu's enabled state).
    Q_INVOKABLE bool canMove(const QString& id, int direction) const;

    Q_INVOKABLE bool isEnabled(const QString& id) const;
    Q_INVOKABLE void setEnabled(const QString& id, bool enabled);
    // The glyph's colour: the preferences' colour of the module, `accent` when none is kept.
    Q_INVOKABLE QColor glyphColor(const QString& id, const QColor& accent) const;
    // The colour well's colour: the stored colour whatever the icon style, else `accent`.
    Q_INVOKABLE QColor wellColor(const QString& id, const QColor& accent) const;
    // Stores `color` for `id`, made opaque.
    Q_INVOKABLE void setIconColor(const QString& id, const QColor& color);
    // Shows `color`, made opaque, as the colour of `id` everywhere without storing it.
    Q_INVOKABLE void previewIconColor(const QString& id, const QColor& color);
    // Puts back the colour `id` had before its previews; nothing is written unless the
    // preferences were stored meanwhile.
    Q_INVOKABLE void cancelIconColor(const QString& id);
    // Forgets every stored icon colour.
    Q_INVOKABLE void resetIconColors();
    // The colour well's accessible name and tooltip.
    Q_INVOKABLE QString colorWellTitle(const QString& title) const;

    // The application's state; leaving the active state cancels a drag.
    void applicationStateChanged(Qt::ApplicationState state);

signals:
    void preferencesObjectChanged();
    void settingsObjectChanged();
    void preferencesChanged();
    void dragChanged();
    // A drag began: the list takes the keyboard so Escape reaches it.
    void dragStarted();

private:
    struct RowDrag {
        QString id;
        QStringList originalOrder;
        int initialIndex = 0;
        double translationX = 0;
        double translationY = 0;
    };
    void writeOrder(const QStringList& ids);
    // The colour a preview replaced: none when the module had no colour of its own.
    struct ColorPreview {
        QString id;
        std::optional<PreferenceRGBA> original;
    };

    QPointer<KorvelPreferences> m_preferences;
    QMetaObject::Connection m_preferencesConnection;
    QPointer<KorvelSettingsController> m_settings;
    KorvletRowsModel m_rows{this};
    std::optional<RowDrag> m_drag;
    bool m_gestureActive = false;
    bool m_ignoresDragUntilRelease = false;
    int m_revision = 0;
    std::optional<ColorPreview> m_colorPreview;
};

} // namespace korvel
