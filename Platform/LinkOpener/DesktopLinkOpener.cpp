#include "Platform/LinkOpener/DesktopLinkOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace korvel {

namespace {

// Tells `failed` on a later turn of the main thread; false, for the caller's answer.
bool tellLater(const std::function<void(LinkFailure)>& failed, LinkFailure failure)
{
    if (failed)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [failed, failure] { failed(failure); },
                                  Qt::QueuedConnection);
    return false;
}

} // namespace

bool DesktopLinkOpener::open(const QUrl& url, LinkOrigin origin, std::function<void(LinkFailure)> failed)
{
    if (!isOpenableLink(url, origin))
        return tellLater(failed, LinkFailure::refused);
    const QString opener = m_opener.isEmpty() ? QString() : QStandardPaths::findExecutable(m_opener);
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url) || tellLater(failed, LinkFailure::noApplication);

    // xdg-open ends at once with a status other than 0 when it finds no application; with a
    // browser it may run until the browser ends. The process goes when it ends.
    auto* process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(
        process, &QProcess::finished, process,
        [process, failed](int status, QProcess::ExitStatus exit) {
            process->deleteLater();
            if (failed && (exit != QProcess::NormalExit || status != 0))
                failed(LinkFailure::noApplication);
        },
        Qt::QueuedConnection);
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [process, failed](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            if (failed)
                failed(LinkFailure::noApplication);
        },
        Qt::QueuedConnection);
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    return true;
}

} // namespace korvel
