#pragma once
// The permission helper's window: frameless, above other windows and off the taskbar,
// taking the keyboard so Escape dismisses it. Translucent where a compositor runs, an
// opaque card otherwise.

#include "Permissions/AccessibilityPanelHost.h"
#include "Permissions/KorvelAccessibilityState.h"

#include <QObject>
#include <QQuickView>
#include <QUrl>

#include <functional>
#include <memory>

namespace korvel {

class SerialWorker;
struct KorvelDesktopEntry;

// What the helper's view sees: the state, the texts that name things, and its three actions.
class KorvelAccessibilityHelper final : public QObject {
    Q_OBJECT
    Q_PROPERTY(KorvelAccessibilityState* state READ state CONSTANT)
    Q_PROPERTY(QUrl appUrl READ appUrl NOTIFY appChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY appChanged)
    Q_PROPERTY(QUrl appIcon READ appIcon NOTIFY appChanged)
    Q_PROPERTY(QString listName READ listName CONSTANT)
public:
    struct App {
        QUrl url;      // Korvel's desktop entry, else its executable
        QString name;  // the entry's Name, else "Korvel"
        QUrl icon;     // an image of the entry's icon; empty when the theme has none
    };
    // What the view's actions do: open the settings, dismiss the helper, show a file in the
    // file manager.
    struct Actions {
        std::function<void()> openSettings;
        std::function<void()> dismiss;
        std::function<void(const QString& path)> showInFileManager;
    };
    KorvelAccessibilityHelper(KorvelAccessibilityState& state, App app, Actions actions, QObject* parent = nullptr);
    ~KorvelAccessibilityHelper() override;

    KorvelAccessibilityState* state() const { return &m_state; }
    QUrl appUrl() const { return m_app.url; }
    QString appName() const { return m_app.name; }
    QUrl appIcon() const { return m_app.icon; }
    QString listName() const;

    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void showInFileManager(const QString& path);

    // Korvel as the running executable, before its desktop entry is known.
    static App runningExecutable();
    // Finds Korvel as the desktop knows it (Permissions/KorvelDesktopEntry.h) off the main
    // thread: its desktop entry and name once read, its icon once its image is written.
    void findThisApplication();

signals:
    void appChanged();

private:
    void show(const KorvelDesktopEntry& entry);

    KorvelAccessibilityState& m_state;
    App m_app;
    Actions m_actions;
    std::unique_ptr<SerialWorker> m_worker; // made by findThisApplication()
};

class KorvelAccessibilityPanel final : public QQuickView, public AccessibilityPanelHost {
    Q_OBJECT
public:
    KorvelAccessibilityPanel(KorvelAccessibilityState& state, KorvelAccessibilityHelper::App app,
                             KorvelAccessibilityHelper::Actions actions, bool translucent);

    QSizeF currentSize() const override { return QQuickView::size(); }
    void setFrame(const QRectF& frame) override { setGeometry(frame.toAlignedRect()); }
    void orderFront() override;
    void orderOut() override { hide(); }

    // Why the content did not load; empty when it did.
    QString loadError() const { return m_loadError; }
    KorvelAccessibilityHelper& helper() { return m_helper; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KorvelAccessibilityHelper m_helper;
    QString m_loadError;
};

} // namespace korvel
