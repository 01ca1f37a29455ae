#pragma once
// One QML view in a window on the offscreen platform, for view tests: the engine imports the
// project's modules, collects its warnings, and sets properties before the view completes.

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace korvel::test {

// Returns once what the last changes in `window` set off has been done: the calls they posted
// are delivered and the items they changed laid out. False when layout goes on past `timeoutMs`.
inline bool settle(QQuickWindow& window, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        deliverPostedCalls();
        if (!QQuickTest::qIsPolishScheduled(&window))
            return true;
        if (deadline.hasExpired() || !QQuickTest::qWaitForPolish(&window, int(deadline.remainingTime())))
            return false;
    }
}

class QuickView {
public:
    QuickView()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list)
                warnings << error.toString();
        });
    }

    // Makes the view from `source` ("import …\nType { width: … }"), sets `properties` before
    // its bindings complete, and shows it at `size`. Null, with the error in `warnings`,
    // when the source does not make an item.
    QQuickItem* show(const QByteArray& source, const QVariantMap& properties, QSize size)
    {
        QQmlComponent component(&engine);
        component.setData(source, QUrl());
        item.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
        if (!item) {
            warnings << component.errorString();
            return nullptr;
        }
        for (auto property = properties.begin(); property != properties.end(); ++property)
            item->setProperty(property.key().toUtf8().constData(), property.value());
        component.completeCreate();
        item->setParentItem(window.contentItem());
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            warnings << QStringLiteral("the window was never exposed");
        return item.get();
    }

    // As test::settle() for the view's window.
    bool settle() { return test::settle(window); }

    static QVariant object(QObject* object) { return QVariant::fromValue(object); }

    QStringList warnings;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
};

} // namespace korvel::test
