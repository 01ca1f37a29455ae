/*
 * Hosts the guide's QML page and turns window events into calls on the guide or on onClose. The
 * constructor prepares the engine and then loads the page, keeping any errors as text. Key presses
 * go to the base class first, and only those it leaves unaccepted become shortcuts.
 */
#include "Onboarding/KorvelOnboardingWindow.h"

#include "Core/Log.h"
#include "Rendering/Design/Menus/SharedToolTip.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>

namespace korvel {

KorvelOnboardingWindow::KorvelOnboardingWindow(KorvelOnboardingState& state, const KorvelOnboardingActions& actions,
                                               KorvelOnboardingContent content)
    : m_guide(state, actions, std::move(content))
{
    setTitle(QCoreApplication::translate("KorvelOnboarding", "Welcome to Korvel"));
    setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(fixedSize);
    setMaximumSize(fixedSize);
    resize(fixedSize);
    setColor(QColor::fromRgbF(0.035f, 0.03f, 0.029f));
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Must precede setSource(), because initial properties are applied while the root object is
    // being created.
    setInitialProperties({{QStringLiteral("guide"), QVariant::fromValue<QObject*>(&m_guide)}});
    engine()->addImportPath(QStringLiteral("qrc:/"));
    useKorvelToolTip(*engine());
    setSource(QUrl(QStringLiteral("qrc:/Korvel/Onboarding/KorvelOnboardingView.qml")));
    if (status() == QQuickView::Error) {
        for (const QQmlError& error : errors())
            m_loadError += error.toString() + QLatin1Char('\n');
        qCWarning(lcApp, "The welcome guide did not load: %s", qPrintable(m_loadError));
    }
}

KorvelOnboardingWindow::~KorvelOnboardingWindow()
{
    // Cleared first, so that nothing during teardown can call back into the owner.
    onClose = nullptr;
    // The view goes before the guide it reads, which is destroyed ahead of the base class.
    setSource(QUrl());
}

void KorvelOnboardingWindow::present()
{
    show();
    raise();
    requestActivate();
}

bool KorvelOnboardingWindow::event(QEvent* event)
{
    // The base class goes first: only after it has run does the accepted flag tell whether the
    // close went through or was refused.
    const bool handled = QQuickView::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() && onClose)
        onClose();
    return handled;
}

void KorvelOnboardingWindow::keyPressEvent(QKeyEvent* event)
{
    ClosableView::keyPressEvent(event);
    if (event->isAccepted())
        return;
    // Enter on the number pad carries the keypad modifier, which would otherwise fail the test for
    // no modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        event->accept();
        m_guide.primary();
    } else if (event->key() == Qt::Key_BracketLeft && modifiers == Qt::ControlModifier) {
        event->accept();
        m_guide.back();
    }
}

} // namespace korvel

#include "moc_KorvelOnboardingWindow.cpp"
