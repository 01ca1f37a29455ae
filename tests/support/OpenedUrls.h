#pragma once
// Stands in for the desktop's URL handlers: QDesktopServices::setUrlHandler(scheme, &opened, "open")
// collects what a view hands straight to the desktop.

#include <QList>
#include <QObject>
#include <QUrl>

namespace korvel::test {

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace korvel::test
