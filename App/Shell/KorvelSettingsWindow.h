#pragma once
// The settings window: built once on first use, sized from its screen, fitted to the height
// its view asks for (again once it shows, framed by the window manager), and only hidden when
// closed (its button, Escape or Ctrl+W). Its geometry is kept in the settings file.

#include <QObject>
#include <QVariantMap>

#include <array>
#include <memory>

class QQuickView;

namespace korvel {

class KorvelSettingsController;
class KorvelUpdateController;
class UserDefaults;

class KorvelSettingsWindow : public QObject {
    Q_OBJECT
public:
    // `shortcuts` are the clipboard, meeting-search and mark-moment hot keys; the About page
    // shows `updates` and its what's-new card signals whatsNewRequested; `pageContent` sets further
    // properties of the view by name (the display list, the language, the login item, the
    // feedback preview, the speech model status); a missing entry leaves its group out.
    KorvelSettingsWindow(UserDefaults& defaults, KorvelSettingsController& controller,
                         std::array<QObject*, 3> shortcuts, KorvelUpdateController& updates,
                         const QVariantMap& pageContent = {},
                         QObject* parent = nullptr);
    ~KorvelSettingsWindow() override;

    // Brings the window forward.
    void show();
    QQuickView* window() const { return m_window.get(); }
    // Why the content did not load; empty when it did.
    QString loadError() const { return m_loadError; }

signals:
    void whatsNewRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resize(double contentHeight, bool animated);
    void saveGeometry();

    UserDefaults& m_defaults;
    KorvelSettingsController& m_controller;
    // Set by show() until the window is exposed: its frame is known then.
    bool m_fitWhenExposed = false;
    std::unique_ptr<QQuickView> m_window;
    QString m_loadError;
};

} // namespace korvel
