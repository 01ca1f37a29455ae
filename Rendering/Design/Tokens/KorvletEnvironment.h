#pragma once
// `Korvlet.accent` and `Korvlet.usesColor`: values an item sets for every item below it.
// The rail sets them; module views and glyphs read them. An item that sets neither, nor
// has an ancestor that does, reads dockMint and true.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace korvel {

class KorvletEnvironment : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Korvlet)
    QML_UNCREATABLE("Korvlet is an attached property")
    QML_ATTACHED(KorvletEnvironment)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent RESET resetAccent NOTIFY accentChanged)
    Q_PROPERTY(bool usesColor READ usesColor WRITE setUsesColor RESET resetUsesColor NOTIFY usesColorChanged)
public:
    explicit KorvletEnvironment(QObject* owner);
    static KorvletEnvironment* qmlAttachedProperties(QObject* owner);

    QColor accent() const;
    void setAccent(const QColor& accent);
    void resetAccent();
    bool usesColor() const;
    void setUsesColor(bool usesColor);
    void resetUsesColor();

signals:
    void accentChanged();
    void usesColorChanged();

private:
    // The nearest ancestor's environment that exists, for reading inherited values.
    const KorvletEnvironment* inherited() const;
    // Tells this environment and those below it that inherited values may have changed.
    void announce(void (KorvletEnvironment::*signal)());
    void watchParent();

    QPointer<QObject> m_owner;
    std::optional<QColor> m_accent;
    std::optional<bool> m_usesColor;
};

} // namespace korvel
