#pragma once
// The small window that answers a check: up to date; a newer version with "Install and
// Relaunch" and "Later" (or only "OK" where this copy cannot install it); or the failure
// sentence. Made on the first show and reused; a newer answer replaces the one shown. Main
// thread only.

#include "Platform/Updater/UpdatePrompt.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QQuickView;

namespace korvel {

class KorvelUpdatePrompt final : public QObject, public UpdatePrompt {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell creates the update prompt")
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    // The default button's title; the other button's, empty when there is only one.
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY contentChanged)
    Q_PROPERTY(QString secondaryTitle READ secondaryTitle NOTIFY contentChanged)
    Q_PROPERTY(bool isFailure READ isFailure NOTIFY contentChanged)
public:
    // `runningVersion` is the version this copy shows people.
    explicit KorvelUpdatePrompt(QString runningVersion, QObject* parent = nullptr);
    ~KorvelUpdatePrompt() override;

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QString primaryTitle() const { return m_primaryTitle; }
    QString secondaryTitle() const { return m_secondaryTitle; }
    bool isFailure() const { return m_isFailure; }

    void showUpToDate() override;
    void showAvailable(const QString& displayVersion, std::function<void()> install) override;
    void showFailure(const QString& sentence) override;

    // The default button: runs the install when one is offered, then closes.
    Q_INVOKABLE void choosePrimary();
    // "Later": closes.
    Q_INVOKABLE void close();

    bool isVisible() const;
    QQuickView* window() const { return m_window.get(); }
    QString loadError() const { return m_loadError; }

signals:
    void contentChanged();

private:
    void present(QString title, QString message, QString primary, QString secondary, bool failure);

    QString m_runningVersion;
    QString m_title;
    QString m_message;
    QString m_primaryTitle;
    QString m_secondaryTitle;
    bool m_isFailure = false;
    std::function<void()> m_install;
    std::unique_ptr<QQuickView> m_window;
    QString m_loadError;
};

} // namespace korvel
