/*
 * Turns each answer of an update check into texts for one reusable window. The three show methods
 * first settle the held install, then pass their texts to present(), which updates the properties
 * and brings the window forward, building it the first time. The buttons end in choosePrimary() or
 * close(), and both leave no install behind.
 */
#include "Updates/KorvelUpdatePrompt.h"

#include "Core/Log.h"
#include "Rendering/Design/WindowStyle/ClosableView.h"

#include <QQmlEngine>

namespace korvel {

KorvelUpdatePrompt::KorvelUpdatePrompt(QString runningVersion, QObject* parent)
    : QObject(parent), m_runningVersion(std::move(runningVersion))
{
}

KorvelUpdatePrompt::~KorvelUpdatePrompt() = default;

void KorvelUpdatePrompt::showUpToDate()
{
    // Drops an install left from an earlier offer, which the OK button would otherwise run.
    m_install = nullptr;
    present(tr("You’re up to date"), tr("Korvel %1 is the newest version available.").arg(m_runningVersion), tr("OK"),
            {}, false);
}

void KorvelUpdatePrompt::showAvailable(const QString& displayVersion, std::function<void()> install)
{
    const QString title = tr("Korvel %1 is available").arg(displayVersion);
    m_install = std::move(install);
    // An empty function means this copy cannot update itself, so the primary button becomes a
    // plain OK.
    if (!m_install) {
        present(title,
                tr("You have version %1. This copy of Korvel was not installed from a release archive, so it "
                   "cannot update itself; update it the way it was installed.")
                    .arg(m_runningVersion),
                tr("OK"), {}, false);
        return;
    }
    present(title,
            tr("You have version %1. Korvel downloads the update, checks its signature, and relaunches to "
               "install it.")
                .arg(m_runningVersion),
            tr("Install and Relaunch"), tr("Later"), false);
}

void KorvelUpdatePrompt::showFailure(const QString& sentence)
{
    m_install = nullptr;
    present(tr("Korvel could not update"), sentence, tr("OK"), {}, true);
}

void KorvelUpdatePrompt::choosePrimary()
{
    // Taken out before close(), which clears the field. The window is thus already hidden when the
    // install starts, and a second press finds nothing to run.
    std::function<void()> install = std::exchange(m_install, nullptr);
    close();
    if (install)
        install();
}

void KorvelUpdatePrompt::close()
{
    m_install = nullptr;
    if (m_window)
        m_window->hide();
}

bool KorvelUpdatePrompt::isVisible() const
{
    return m_window && m_window->isVisible();
}

void KorvelUpdatePrompt::present(QString title, QString message, QString primary, QString secondary, bool failure)
{
    m_title = std::move(title);
    m_message = std::move(message);
    m_primaryTitle = std::move(primary);
    m_secondaryTitle = std::move(secondary);
    m_isFailure = failure;
    // Emitted before the window is made or shown, so an existing view takes the new texts before
    // it comes forward.
    emit contentChanged();
    if (!m_window) {
        auto window = std::make_unique<ClosableView>();
        // Escape and Ctrl+W answer as the secondary button does.
        window->onCloseKey = [this] { close(); };
        m_window = std::move(window);
        m_window->setTitle(tr("Software Update"));
        m_window->setFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        m_window->setResizeMode(QQuickView::SizeViewToRootObject);
        // Must come before setSource(), which creates the root object and gives it these
        // properties.
        m_window->setInitialProperties({{QStringLiteral("prompt"), QVariant::fromValue<QObject*>(this)}});
        m_window->engine()->addImportPath(QStringLiteral("qrc:/"));
        m_window->setSource(QUrl(QStringLiteral("qrc:/Korvel/Updates/KorvelUpdatePromptView.qml")));
        if (m_window->status() == QQuickView::Error) {
            for (const QQmlError& error : m_window->errors())
                m_loadError += error.toString() + QLatin1Char('\n');
            qCWarning(lcApp, "The update prompt did not load: %s", qPrintable(m_loadError));
        }
    }
    // Runs for a window that is already open too, so a newer answer comes to the front.
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

} // namespace korvel

#include "moc_KorvelUpdatePrompt.cpp"
