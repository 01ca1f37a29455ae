/*
 * Turns gestures, menu moves and colour picks into changes of the shared preferences. The
 * displayed order is not stored here: it is worked out each time from the preferences' ids and the
 * rows, so a drag writes an order and reads it back at the next gesture change. A drag record
 * holds what a cancel needs, and a separate preview record does the same for one colour. Replacing
 * the rows or the preferences cancels a drag first. The revision counter rises before
 * preferencesChanged, so bindings that call the lookup methods run again.
 */
#include "Settings/Korvlets/KorvletSettingsListController.h"

#include "Settings/KorvelSettingsController.h"
#include "Settings/Korvlets/KorvletReordering.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <QGuiApplication>

namespace korvel {

namespace {
// Icon colours are kept opaque.
PreferenceRGBA opaque(const QColor& color)
{
    PreferenceRGBA rgba = PreferenceRGBA::fromColor(color);
    rgba.alpha = 1;
    return rgba;
}
} // namespace

KorvletSettingsListController::KorvletSettingsListController(QObject* parent) : QObject(parent)
{
    // Without a QGuiApplication, as under a plain QCoreApplication, there is no application state
    // to follow.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &KorvletSettingsListController::applicationStateChanged);
}

KorvletSettingsListController::KorvletSettingsListController(KorvelPreferences* preferences,
                                                             const std::vector<KorvletDescriptor>& catalog,
                                                             QObject* parent)
    : KorvletSettingsListController(parent)
{
    setRows(catalog);
    setPreferences(preferences);
}

void KorvletSettingsListController::setPreferences(KorvelPreferences* preferences)
{
    if (m_preferences == preferences)
        return;
    // Must come before the pointer changes, so that the original order goes back into the store it
    // was taken from.
    cancelDrag();
    disconnect(m_preferencesConnection);
    m_preferences = preferences;
    if (preferences)
        m_preferencesConnection = connect(preferences, &KorvelPreferences::valuesChanged, this, [this] {
            // Raised before the signal so that bindings read the new number.
            ++m_revision;
            emit preferencesChanged();
        });
    ++m_revision;
    emit preferencesObjectChanged();
    emit preferencesChanged();
}

void KorvletSettingsListController::setSettings(KorvelSettingsController* settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    // The rows go first: their cancelDrag() still finds the old preferences in place. Null
    // settings leave no rows and no preferences.
    setRows(settings ? settings->orderedCatalog() : std::vector<KorvletDescriptor>());
    setPreferences(settings ? settings->preferences() : nullptr);
    emit settingsObjectChanged();
}

void KorvletSettingsListController::setRows(std::vector<KorvletDescriptor> catalog)
{
    cancelDrag();
    m_rows.setRows(std::move(catalog));
    ++m_revision;
    emit preferencesChanged();
}

QStringList KorvletSettingsListController::order() const
{
    QStringList ids;
    // Goes through the catalogue instead of returning the stored ids, so the result holds ids of
    // rows; without preferences the stored list counts as empty.
    for (const KorvletDescriptor& row : orderedCatalog(m_preferences ? m_preferences->orderedIDs() : QStringList(),
                                                       m_rows.rows()))
        ids << row.id;
    return ids;
}

KorvletSettingsListController::State KorvletSettingsListController::state() const
{
    if (m_drag)
        return State::dragging;
    // A cancelled drag has no record any more, so only the flag tells ignoring from idle.
    return m_ignoresDragUntilRelease ? State::ignoring : State::idle;
}

bool KorvletSettingsListController::hasIconColors() const
{
    const KorvelPreferences* store = preferences();
    return store && !store->values().iconColors.empty();
}

bool KorvletSettingsListController::usesColorIcons() const
{
    const KorvelPreferences* store = preferences();
    return !store || store->usesColorIcons();
}

void KorvletSettingsListController::writeOrder(const QStringList& ids)
{
    if (KorvelPreferences* store = preferences())
        store->update([&](KorvelPreferencesValues& values) { values.orderedIDs = ids; });
}

void KorvletSettingsListController::gestureChanged(const QString& id, double translationX, double translationY)
{
    // Noted even when the change is ignored below, because cancelDrag() uses it to tell whether
    // the button is still held.
    m_gestureActive = true;
    if (m_ignoresDragUntilRelease)
        return;
    const QStringList ids = order();
    const int current = int(ids.indexOf(id));
    if (current < 0)
        return;
    if (!m_drag) {
        KorvelPreferences* store = preferences();
        // Keeps the stored ids, not the displayed ones, so that a cancel restores exactly what the
        // preferences held.
        m_drag = RowDrag{id, store ? store->orderedIDs() : QStringList(), current, 0, 0};
        emit dragStarted();
    }
    if (m_drag->id != id)
        return;
    m_drag->translationX = translationX;
    m_drag->translationY = translationY;
    // The current slot already includes earlier moves of this drag, while the translation counts
    // from the initial slot; both are needed.
    const int target = KorvletReordering::targetSlot(current, m_drag->initialIndex, translationY, int(ids.size()),
                                                     kRowHeight);
    const QStringList moved = KorvletReordering::moving(id, target, ids);
    emit dragChanged();
    // Most small movements stay in the same slot and write nothing.
    if (moved != ids)
        writeOrder(moved);
}

void KorvletSettingsListController::gestureEnded(const QString& id, bool completed)
{
    // The end of another row's gesture leaves a drag of this one alone.
    if (m_drag && m_drag->id != id)
        return;
    m_gestureActive = false;
    if (completed) {
        // The order was written during the drag, so a release only drops the record.
        m_drag.reset();
    } else if (m_drag) {
        // The gesture is already marked as over, so this cancel does not start ignoring.
        cancelDrag();
    }
    m_ignoresDragUntilRelease = false;
    emit dragChanged();
}

void KorvletSettingsListController::cancelDrag()
{
    if (!m_drag)
        return;
    m_ignoresDragUntilRelease = m_gestureActive;
    const QStringList original = m_drag->originalOrder;
    // Cleared before the write, so that anything reacting to the restored order sees no drag in
    // progress.
    m_drag.reset();
    writeOrder(original);
    emit dragChanged();
}

void KorvletSettingsListController::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        cancelDrag();
}

bool KorvletSettingsListController::canMove(const QString& id, int direction) const
{
    const QStringList ids = order();
    const qsizetype index = ids.indexOf(id);
    // An index outside the list leaves it unchanged: with three rows, moving the last down asks
    // for index 3 and gives false.
    return index >= 0 && KorvletReordering::moving(id, index + direction, ids) != ids;
}

void KorvletSettingsListController::move(const QString& id, int direction)
{
    if (m_drag)
        return;
    const QStringList ids = order();
    const qsizetype index = ids.indexOf(id);
    if (index < 0)
        return;
    const QStringList moved = KorvletReordering::moving(id, index + direction, ids);
    if (moved != ids)
        writeOrder(moved);
}

bool KorvletSettingsListController::isEnabled(const QString& id) const
{
    const KorvelPreferences* store = preferences();
    return store && store->values().enabledIDs.contains(id);
}

void KorvletSettingsListController::setEnabled(const QString& id, bool enabled)
{
    if (KorvelPreferences* store = preferences())
        store->setEnabled(enabled, id);
}

QColor KorvletSettingsListController::glyphColor(const QString& id, const QColor& accent) const
{
    const KorvelPreferences* store = preferences();
    return store ? store->color(id, accent) : accent;
}

QColor KorvletSettingsListController::wellColor(const QString& id, const QColor& accent) const
{
    const KorvelPreferences* store = preferences();
    if (!store)
        return accent;
    const auto& colors = store->values().iconColors;
    const auto found = colors.find(id);
    // Reads the stored map directly, so the well shows the module's own colour even when
    // glyphColor() gives another.
    return found == colors.end() ? accent : found->second.toColor();
}

void KorvletSettingsListController::setIconColor(const QString& id, const QColor& color)
{
    KorvelPreferences* store = preferences();
    if (!store || id.isEmpty())
        return;
    // The picked colour is final now; a later cancelIconColor() must not bring the old one back.
    m_colorPreview.reset();
    store->update([&](KorvelPreferencesValues& values) { values.iconColors[id] = opaque(color); });
}

void KorvletSettingsListController::previewIconColor(const QString& id, const QColor& color)
{
    KorvelPreferences* store = preferences();
    if (!store || id.isEmpty())
        return;
    KorvelPreferencesValues values = store->values();
    // Only the first preview of an id records the original. Later ones would otherwise record the
    // colour previewed before them.
    if (!m_colorPreview || m_colorPreview->id != id) {
        const auto found = values.iconColors.find(id);
        m_colorPreview = ColorPreview{id, found == values.iconColors.end() ? std::nullopt
                                                                            : std::optional(found->second)};
    }
    // This changes a local copy, which preview() then shows without storing.
    values.iconColors[id] = opaque(color);
    store->preview(std::move(values));
}

void KorvletSettingsListController::cancelIconColor(const QString& id)
{
    KorvelPreferences* store = preferences();
    if (!store || !m_colorPreview || m_colorPreview->id != id)
        return;
    KorvelPreferencesValues values = store->values();
    // No original means the module had no entry, so the entry is removed rather than set to a
    // default.
    if (m_colorPreview->original)
        values.iconColors[id] = *m_colorPreview->original;
    else
        values.iconColors.erase(id);
    m_colorPreview.reset();
    // When undoing the preview gives exactly the stored values, showing them is enough. Otherwise
    // the previewed colour or another change was stored meanwhile, and the result has to be stored
    // too.
    if (values == store->storedValues())
        store->preview(std::move(values));
    else
        store->setValues(std::move(values));
}

void KorvletSettingsListController::resetIconColors()
{
    // Dropped so that a later cancel cannot bring back a cleared colour.
    m_colorPreview.reset();
    if (KorvelPreferences* store = preferences())
        store->update([](KorvelPreferencesValues& values) { values.iconColors.clear(); });
}

QString KorvletSettingsListController::colorWellTitle(const QString& title) const
{
    //: Color picker label; %1 is a Korvlet name
    return tr("%1 icon color").arg(title);
}

} // namespace korvel

#include "moc_KorvletSettingsListController.cpp"
