#pragma once
// Pastes the clipboard into the window the user worked in before the rail took focus:
// remembers that window, hands activation back to it, waits until it is active with no
// modifier held, checks the clipboard still holds what was copied, then sends the paste key.

#include "Core/Cancellation.h"
#include "Core/Clock.h"
#include "Platform/DesktopInput/DesktopWindows.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace korvel {

class ClipboardReader;

enum class ClipboardPasteError { noDestination, accessibilityRequired, destinationChanged, clipboardChanged };

// The sentence shown for `error`; `listName` is the permission list's name.
QString clipboardPasteErrorDescription(ClipboardPasteError error, const QString& listName);

struct ClipboardPasteOutcome {
    bool cancelled = false;
    std::optional<ClipboardPasteError> error;
    bool pasted() const { return !cancelled && !error; }
    static ClipboardPasteOutcome cancellation() { return {true, std::nullopt}; }
    static ClipboardPasteOutcome failure(ClipboardPasteError error) { return {false, error}; }
};

class ClipboardPasteController : public QObject {
    Q_OBJECT
public:
    // Remembers the active window and follows later activations. `ownPid` marks Korvel's
    // own windows; `isTrusted` is whether synthetic input is allowed.
    ClipboardPasteController(DesktopWindows& windows, const ClipboardReader& clipboard, std::int64_t ownPid,
                             std::function<bool()> isTrusted, Clock& clock, Scheduler& scheduler,
                             QObject* parent = nullptr);
    ~ClipboardPasteController() override;

    const std::optional<DesktopWindow>& lastExternalApplication() const { return m_last; }
    bool isSettingUpAccessibility() const { return m_isSettingUpAccessibility; }
    // The window has not been closed.
    bool windowExists(std::uint64_t window) const { return m_windows.exists(window); }

    // Takes `window` as the paste destination unless it is Korvel's own, not a regular
    // application window, gone, or (during set-up) a settings application or file manager.
    void remember(const DesktopWindow& window);
    // Remembers whatever window is active now.
    void rememberActiveWindow();
    // Pastes into `destination` when the clipboard's change count is still `changeCount`.
    // `releaseFocus` runs before activation; `done` gets the outcome once. One paste at a
    // time: a new paste ends an unfinished one as cancelled.
    void paste(const DesktopWindow& destination, qint64 changeCount, std::function<void()> releaseFocus,
               CancellationToken cancellation, std::function<void(ClipboardPasteOutcome)> done);
    // Ends the set-up that a refused paste began; returns to the remembered window when a
    // settings application or file manager is in front.
    void finishAccessibilitySetup();

private:
    struct Paste;
    void waitForDestination();
    void settle();
    void finish(ClipboardPasteOutcome outcome);
    bool isSetupWindow(const DesktopWindow& window) const;

    DesktopWindows& m_windows;
    const ClipboardReader& m_clipboard;
    std::int64_t m_ownPid;
    std::function<bool()> m_isTrusted;
    Clock& m_clock;
    Scheduler& m_scheduler;
    std::optional<DesktopWindow> m_last;
    bool m_isSettingUpAccessibility = false;
    std::unique_ptr<Paste> m_paste;
    TimerHandle m_timer;
};

} // namespace korvel
