#pragma once
// The design tokens as QML sees them: the named colours, the text colour rule, the press
// feedback, the animation curves and the process-wide accessibility answers.

#include <QColor>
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
    double m_sectionLabelFontSize = 10;
    double m_sectionLabelTracking = 1.5;
};

} // namespace korvel
