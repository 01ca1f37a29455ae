#pragma once
// The spectrum view's state for QML (`MediaSpectrumState`): takes the view's inputs, and
// gives the shader's arguments as of the last advance(). advance() is called by the view's
// frame clock, which runs only while `isAnimating`: while rendering, from a change that moves
// the picture until it shows still again. Changes that arrive while the spectrum is not
// rendering advance once, so the picture follows them. The sway's time runs only while the
// clock does, so a picture at rest stays still and moves on from where it stopped.

#include "Rendering/Media/MediaSpectrumMotion.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvel {

class MediaSpectrumState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QList<qreal> bands READ bands WRITE setBands NOTIFY bandsChanged)
    Q_PROPERTY(QList<qreal> impulses READ impulses WRITE setImpulses NOTIFY impulsesChanged)
    Q_PROPERTY(QList<QColor> palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY isActiveChanged)
    // The system's reduce-motion answer unless set.
    Q_PROPERTY(bool reducesMotion READ reducesMotion WRITE setReducesMotion NOTIFY reducesMotionChanged)
    Q_PROPERTY(bool isRendering READ isRendering NOTIFY isRenderingChanged)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)
    Q_PROPERTY(QVector4D bandsLow READ bandsLow NOTIFY displayChanged)
    Q_PROPERTY(QVector4D bandsHigh READ bandsHigh NOTIFY displayChanged)
    Q_PROPERTY(QVector4D impulsesLow READ impulsesLow NOTIFY displayChanged)
    Q_PROPERTY(QVector4D impulsesHigh READ impulsesHigh NOTIFY displayChanged)
    Q_PROPERTY(QVector3D color0 READ color0 NOTIFY displayChanged)
    Q_PROPERTY(QVector3D color1 READ color1 NOTIFY displayChanged)
    Q_PROPERTY(QVector3D color2 READ color2 NOTIFY displayChanged)
    Q_PROPERTY(QVector3D color3 READ color3 NOTIFY displayChanged)
    Q_PROPERTY(double time READ time NOTIFY displayChanged)
public:
    explicit MediaSpectrumState(QObject* parent = nullptr);
    // With a clock and scheduler of the caller's (tests).
    MediaSpectrumState(Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~MediaSpectrumState() override;

    QList<qreal> bands() const { return m_bands; }
    void setBands(const QList<qreal>& bands);
    QList<qreal> impulses() const { return m_impulses; }
    void setImpulses(const QList<qreal>& impulses);
    QList<QColor> palette() const { return m_palette; }
    void setPalette(const QList<QColor>& palette);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    bool reducesMotion() const { return m_reducesMotion; }
    void setReducesMotion(bool reduces);
    bool isRendering() const { return m_motion.isRendering(); }
    bool isAnimating() const { return m_isAnimating; }

    QVector4D bandsLow() const { return half(m_display.bands, 0); }
    QVector4D bandsHigh() const { return half(m_display.bands, 4); }
    QVector4D impulsesLow() const { return half(m_display.impulses, 0); }
    QVector4D impulsesHigh() const { return half(m_display.impulses, 4); }
    QVector3D color0() const { return color(0); }
    QVector3D color1() const { return color(1); }
    QVector3D color2() const { return color(2); }
    QVector3D color3() const { return color(3); }
    double time() const { return m_display.time; }
    const MediaSpectrumMotion::Display& display() const { return m_display; }

    // Takes the values shown now.
    Q_INVOKABLE void advance();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void bandsChanged();
    void impulsesChanged();
    void paletteChanged();
    void isActiveChanged();
    void reducesMotionChanged();
    void isRenderingChanged();
    void isAnimatingChanged();
    void displayChanged();

private:
    static QVector4D half(const MediaSpectrumMotion::Lanes& lanes, int first)
    {
        return {lanes[first], lanes[first + 1], lanes[first + 2], lanes[first + 3]};
    }
    QVector3D color(int i) const
    {
        const MediaPaletteColor& c = m_display.palette[i];
        return {c.red, c.green, c.blue};
    }
    // After a change: the clock, when it runs, shows it at its next frame.
    void changed();
    void applyReducesMotion(bool reduces);
    void setAnimating(bool animating);

    QList<qreal> m_bands;
    QList<qreal> m_impulses;
    QList<QColor> m_palette;
    std::vector<MediaPaletteColor> m_colors;
    bool m_isActive = false;
    bool m_reducesMotion = false;
    bool m_ownsReducesMotion = false; // set by the view rather than following the system
    Clock& m_clock;
    MediaSpectrumMotion m_motion;
    MediaSpectrumMotion::Display m_display;
    bool m_isAnimating = false;
    float m_swayTime = 0;
    std::optional<ReferenceDate> m_lastFrame; // of the running clock
};

} // namespace korvel
