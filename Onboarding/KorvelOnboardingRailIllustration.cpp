/*
 * Paints the animated rail picture and runs its timer only while there is motion to show. A tick
 * turns the clock's elapsed time into scene time and asks for a repaint; paint() then gathers the
 * icons, has rail_scene compute the frame for that time and size, and hands both to the painter.
 * Time comes from the clock and not from counting ticks, so a late tick skips ahead instead of
 * slowing the motion.
 */
#include "Onboarding/KorvelOnboardingRailIllustration.h"

#include "Rendering/Design/WindowStyle/KorvelSettingsTheme.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <QQuickWindow>

namespace korvel {

KorvelOnboardingRailIllustration::KorvelOnboardingRailIllustration(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_painter(settings_theme::accent())
{
    setAntialiasing(true);
    m_timer.setInterval(frameIntervalMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &KorvelOnboardingRailIllustration::tick);
    m_clock.start();
}

void KorvelOnboardingRailIllustration::setItems(KorvelOnboardingCardsModel* items)
{
    if (m_items == items)
        return;
    // Without this, changes in the former model would go on repainting the picture.
    for (const QMetaObject::Connection& connection : std::as_const(m_itemsConnections))
        disconnect(connection);
    m_itemsConnections.clear();
    m_items = items;
    if (items) {
        const auto repaint = [this] { update(); };
        m_itemsConnections << connect(items, &QAbstractItemModel::rowsInserted, this, repaint)
                           << connect(items, &QAbstractItemModel::rowsRemoved, this, repaint)
                           << connect(items, &QAbstractItemModel::rowsMoved, this, repaint)
                           << connect(items, &QAbstractItemModel::dataChanged, this, repaint)
                           << connect(items, &QAbstractItemModel::modelReset, this, repaint);
    }
    update();
    emit itemsChanged();
}

void KorvelOnboardingRailIllustration::setPreferences(KorvelPreferences* typed)
{
    if (m_preferences == typed)
        return;
    // On the first call the connection is still empty, and disconnecting it does nothing.
    disconnect(m_preferencesConnection);
    m_preferences = typed;
    if (typed)
        m_preferencesConnection = connect(typed, &KorvelPreferences::valuesChanged, this, [this] { update(); });
    update();
    emit preferencesChanged();
}

void KorvelOnboardingRailIllustration::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    updateTimer();
    emit activeChanged();
}

void KorvelOnboardingRailIllustration::setReducesMotion(bool reduces)
{
    if (m_reducesMotion == reduces)
        return;
    m_reducesMotion = reduces;
    // Worked out at once, because with reduced motion the timer stops and no tick would bring the
    // time up to date.
    m_time = rail_scene::sceneTime(m_clock.elapsed() / 1000.0, m_reducesMotion);
    updateTimer();
    update();
    emit reducesMotionChanged();
    emit frameChanged();
}

void KorvelOnboardingRailIllustration::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // The clock has been running since the constructor; restarting it lets the scene begin at 0
    // instead of partway in.
    m_clock.restart();
    m_time = rail_scene::sceneTime(0, m_reducesMotion);
    updateTimer();
}

void KorvelOnboardingRailIllustration::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    // Both changes touch conditions that updateTimer() tests: visibility, which a hidden parent
    // also takes away, and the window.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateTimer();
}

void KorvelOnboardingRailIllustration::updateTimer()
{
    // The clock runs on while the timer is stopped, so after a pause of 5 seconds the first tick
    // reads a time 5 seconds further on.
    const bool wanted = isComponentComplete() && m_active && !m_reducesMotion && isVisible() && window();
    if (wanted == m_timer.isActive())
        return;
    if (wanted)
        m_timer.start();
    else
        m_timer.stop();
    emit runningChanged();
}

void KorvelOnboardingRailIllustration::tick()
{
    m_time = rail_scene::sceneTime(m_clock.elapsed() / 1000.0, m_reducesMotion);
    ++m_frameCount;
    update();
    emit frameChanged();
}

void KorvelOnboardingRailIllustration::paint(QPainter* painter)
{
    std::vector<rail_scene::Icon> icons;
    // Without a model the loop runs over this empty list, so a frame for zero icons is still
    // painted.
    static const std::vector<KorvletDescriptor> none;
    for (const KorvletDescriptor& item : m_items ? m_items->rows() : none)
        icons.push_back({item.id, item.symbol, m_preferences ? m_preferences->color(item.id, item.accent) : item.accent});
    const rail_scene::Frame frame = rail_scene::frame(width(), height(), m_time, int(icons.size()));
    m_painter.paint(*painter, QSizeF(width(), height()), frame, icons);
}

} // namespace korvel

#include "moc_KorvelOnboardingRailIllustration.cpp"
