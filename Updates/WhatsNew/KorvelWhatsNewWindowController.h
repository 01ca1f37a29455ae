#pragma once
// The what's-new window: made on the first show, sized to the screen under the pointer and
// centred there, then kept and reused (closing only hides it). "Try it in Agenda" closes the
// window before its action runs; the close button, Escape and Ctrl+W close it. Main thread only.

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQuickView;

namespace korvel {

class KorvelWhatsNewWindowController final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        // The application language, for the hero picture.
        QString languageCode = QStringLiteral("en");
        // Where the hero pictures are.
        QString heroFolder;
        // The available area of the screen to show on; by default the screen under the
        // pointer, else the primary screen, else none.
        std::function<std::optional<QRect>()> screenArea;
    };

    // The area used when there is no screen at all.
    static constexpr QRect noScreenArea{0, 0, 1280, 800};
    static constexpr int kInset = 24;
    static constexpr QSize kLargestSize{760, 690};

    // The window's frame for a screen's available area (none: no screen): the area inset on
    // every side, the size capped at the largest, centred in the inset area.
    static QRect windowFrame(const std::optional<QRect>& screenArea);

    explicit KorvelWhatsNewWindowController(Parts parts, QObject* parent = nullptr);
    ~KorvelWhatsNewWindowController() override;

    // Shows the window, making it the first time; whether it is visible afterwards.
    bool show();
    bool isVisible() const;
    // Null before the first show.
    QQuickView* window() const;
    // Why the view did not load; empty when it did.
    QString loadError() const { return m_loadError; }

signals:
    // "Try it in Agenda", after the window has closed.
    void tryMeetingsChosen();

private slots:
    void tryMeetings();
    void dismiss();

private:
    void makeWindow();

    Parts m_parts;
    std::unique_ptr<QQuickView> m_window;
    QString m_loadError;
};

} // namespace korvel
