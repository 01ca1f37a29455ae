#include "Modules/Calculator/CalculatorStoreModel.h"
#include "Rendering/Presentation/ReducedMotion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace korvel {
namespace {

// The module view with a real store in a shown window, driven by mouse clicks. Reduced
// motion keeps the history toggle's animation short.
class CalculatorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        setSystemReducesMotion(true);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData("import Korvel.Modules.Calculator\nCalculatorModuleView {}", QUrl());
        m_view.reset(qobject_cast<QQuickItem*>(component.beginCreate(m_engine.rootContext())));
        ASSERT_TRUE(m_view) << component.errorString().toStdString();
        m_view->setProperty("store", QVariant::fromValue<QObject*>(&m_store));
        m_view->setParentItem(m_window.contentItem());
        component.completeCreate();
        m_window.resize(int(m_view->implicitWidth()), 640);
        m_view->setSize(m_window.size());
        m_window.show();
        m_window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    void TearDown() override { setSystemReducesMotion(false); }

    QQuickItem* find(const char* name) const { return m_view->findChild<QQuickItem*>(QLatin1String(name)); }

    // The visible, enabled button whose `property` (a key's "modelData", a history entry's
    // "value") satisfies `matches`.
    QQuickItem* button(const std::function<bool(const QVariant&)>& matches, const char* property = "modelData") const
    {
        std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* item) -> QQuickItem* {
            if (!item->isVisible() || !item->isEnabled())
                return nullptr;
            const QVariant data = item->property(property);
            if (data.isValid() && item->metaObject()->indexOfSignal("clicked()") >= 0 && matches(data))
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = search(child))
                    return found;
            return nullptr;
        };
        return search(m_view.get());
    }

    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void press(const QString& keys)
    {
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
            click(button([&](const QVariant& data) { return data.toString() == key; }));
    }

    void toggleHistory(bool shows)
    {
        click(find("historyToggle"));
        EXPECT_TRUE(test::pumpUntil([&] { return find("history")->opacity() == (shows ? 1.0 : 0.0); }, 30000));
    }

    QString fieldText() const { return find("expressionField")->property("text").toString(); }

    CalculatorStoreModel m_store{nullptr};
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_view;
};

TEST_F(CalculatorView, KeypadSequenceShowsItsResultAndErrors)
{
    press(QStringLiteral("1 2 × ( 3 + 4 ) ="));
    EXPECT_EQ(fieldText(), "12×(3+4)");
    EXPECT_EQ(find("result")->property("text").toString(), "84");
    press(QStringLiteral("÷ 0 ="));
    EXPECT_EQ(find("errorLine")->property("text").toString(), "Cannot divide by zero.");
    EXPECT_EQ(find("result")->property("text").toString(), "84");
    press(QStringLiteral("AC"));
    EXPECT_EQ(find("errorLine")->property("text").toString(), "");
    EXPECT_EQ(fieldText(), "");
}

TEST_F(CalculatorView, TypingGoesThroughTheFieldAndReturnEvaluates)
{
    EXPECT_TRUE(find("expressionField")->hasActiveFocus()) << "the field has focus once shown";
    for (char key : {'6', '*', '7'})
        QTest::keyClick(&m_window, key);
    EXPECT_EQ(m_store.expression(), "6*7");
    QTest::keyClick(&m_window, Qt::Key_Return);
    EXPECT_EQ(m_store.result(), "42");
}

TEST_F(CalculatorView, HistoryEntryChosenThenKeysContinueFromItsValue)
{
    press(QStringLiteral("2 + 3 = AC"));
    toggleHistory(true);
    EXPECT_FALSE(find("expressionField")->hasActiveFocus()) << "the history takes focus from the field";
    click(button([](const QVariant& value) { return value.toString() == "5"; }, "value"));
    EXPECT_TRUE(test::pumpUntil([&] { return find("history")->opacity() == 0.0; }, 30000));
    EXPECT_TRUE(find("expressionField")->hasActiveFocus()) << "choosing an entry gives focus back";
    press(QStringLiteral("× 2"));
    EXPECT_EQ(fieldText(), "5×2");
}

TEST_F(CalculatorView, HistoryToggleMovesFocusAwayAndBack)
{
    ASSERT_TRUE(find("expressionField")->hasActiveFocus());
    toggleHistory(true);
    EXPECT_FALSE(find("expressionField")->hasActiveFocus());
    EXPECT_FALSE(find("keypad")->isVisible());
    toggleHistory(false);
    EXPECT_TRUE(find("expressionField")->hasActiveFocus());
    EXPECT_TRUE(find("keypad")->isVisible());
}

} // namespace
} // namespace korvel
