#pragma once
// The welcome page's animated picture of the rail (see KorvelOnboardingRailScene.h). It draws
// at most 30 frames a second while `active` and not `reducesMotion`, and nothing new while
// paused; under reduced motion it shows the still frame. Its clock starts when the item is
// made, so a page made anew starts the loop again at 0.

#include "Onboarding/KorvelOnboardingCardsModel.h"
#include "Onboarding/KorvelOnboardingRailScene.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelPreferences;

class KorvelOnboardingRailIllustration : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The modules in the rail, top to bottom; every change of them repaints.
    Q_PROPERTY(korvel::KorvelOnboardingCardsModel* items READ items WRITE setItems NOTIFY itemsChanged)
    // The icon colours' source; every change of it repaints.
    Q_PROPERTY(KorvelPreferences* preferences READ preferences WRITE setPreferences NOTIFY preferencesChanged)
    Q_MOC_INCLUDE("Shared/Preferences/KorvelPreferences.h")
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool reducesMotion READ reducesMotion WRITE setReducesMotion NOTIFY reducesMotionChanged)
    // The picture's time in seconds, and the frames the timer has drawn so far.
    Q_PROPERTY(double time READ time NOTIFY frameChanged)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY frameChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
public:
    // The timer's interval: the shortest that keeps to 30 frames a second.
    static constexpr int frameIntervalMilliseconds = 34;

    explicit KorvelOnboardingRailIllustration(QQuickItem* parent = nullptr);

    KorvelOnboardingCardsModel* items() const { return m_items; }
    void setItems(KorvelOnboardingCardsModel* items);
    KorvelPreferences* preferences() const { return m_preferences.data(); }
    void setPreferences(KorvelPreferences* preferences);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool reducesMotion() const { return m_reducesMotion; }
    void setReducesMotion(bool reduces);
    double time() const { return m_time; }
    int frameCount() const { return m_frameCount; }
    bool isRunning() const { return m_timer.isActive(); }

    void paint(QPainter* painter) override;

signals:
    void itemsChanged();
    void preferencesChanged();
    void activeChanged();
    void reducesMotionChanged();
    void frameChanged();
    void runningChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateTimer();
    void tick();

    QPointer<KorvelOnboardingCardsModel> m_items;
    QList<QMetaObject::Connection> m_itemsConnections;
    QPointer<KorvelPreferences> m_preferences;
    QMetaObject::Connection m_preferencesConnection;
    bool m_active = false;
    bool m_reducesMotion = false;
    double m_time = 0;
    int m_frameCount = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
    rail_scene::Painter m_painter;
};

} // namespace korvel
