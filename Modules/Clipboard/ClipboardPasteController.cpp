/*
 * Runs one paste at a time as a chain of short timed steps: paste() checks and activates,
 * waitForDestination() polls, settle() makes the last checks and sends the key. The steps share
 * the record in m_paste and the timer in m_timer; the record exists from a successful activation
 * until finish(), which clears it and reports the outcome. Beside that chain, window activations
 * keep m_last up to date, with settings windows left out while the user is allowing synthetic
 * input.
 */
#include "Modules/Clipboard/ClipboardPasteController.h"

#include "Platform/Clipboard/ClipboardReader.h"

#include <QStringList>

namespace korvel {

namespace {

// A destination that never becomes active is given up at the first poll on or after the limit,
// about the 67th: 67 × 15 ms = 1005 ms.
constexpr Duration kPoll = std::chrono::milliseconds(15);
constexpr Duration kSettle = std::chrono::milliseconds(35);
constexpr Duration kActivationLimit = std::chrono::seconds(1);

// Compares whole names without regard to case: “Konsole” matches “konsole”, “konsole-beta” does
// not.
bool classIn(const QString& windowClass, const QStringList& classes)
{
    return classes.contains(windowClass, Qt::CaseInsensitive);
}

// Settings applications and file managers, where the user goes to allow synthetic input.
const QStringList& setupWindowClasses()
{
    static const QStringList classes{
        QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings"),
        QStringLiteral("xfce4-settings-manager"), QStringLiteral("cinnamon-settings"),
        QStringLiteral("mate-control-center"), QStringLiteral("lxqt-config"),
        QStringLiteral("org.gnome.Nautilus"), QStringLiteral("nautilus"), QStringLiteral("dolphin"),
        QStringLiteral("thunar"), QStringLiteral("nemo"), QStringLiteral("caja"), QStringLiteral("pcmanfm"),
        QStringLiteral("pcmanfm-qt"),
    };
    return classes;
}

// Terminal emulators take Ctrl+Shift+V for paste; Ctrl+V would reach the program inside.
const QStringList& terminalWindowClasses()
{
    static const QStringList classes{
        QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("kgx"),
        QStringLiteral("org.gnome.Console"), QStringLiteral("konsole"), QStringLiteral("xfce4-terminal"),
        QStringLiteral("mate-terminal"), QStringLiteral("lxterminal"), QStringLiteral("qterminal"),
        QStringLiteral("tilix"), QStringLiteral("terminator"), QStringLiteral("kitty"), QStringLiteral("alacritty"),
        QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("foot"), QStringLiteral("terminology"),
        QStringLiteral("xterm"), QStringLiteral("urxvt"), QStringLiteral("st-256color"),
    };
    return classes;
}

} // namespace

QString clipboardPasteErrorDescription(ClipboardPasteError error, const QString& listName)
{
    switch (error) {
    case ClipboardPasteError::noDestination:
        return QObject::tr("Copied. Open the app you want to paste into, then try again.");
    case ClipboardPasteError::accessibilityRequired:
        return QObject::tr("Copied. Allow Korvel in system settings → Privacy & Security → %1 to paste directly.")
            .arg(listName);
    case ClipboardPasteError::destinationChanged:
        return QObject::tr("Copied. The destination lost focus; paste with Ctrl+V when you’re ready.");
    case ClipboardPasteError::clipboardChanged:
        return QObject::tr("The clipboard changed before pasting. Choose the item again.");
    }
    return {};
}

struct ClipboardPasteController::Paste {
    DesktopWindow destination;
    qint64 changeCount = 0;
    CancellationToken cancellation;
    std::function<void(ClipboardPasteOutcome)> done;
    // A point on the clock's uptime scale, not a length: a paste started at 20 s has until 21 s.
    Duration deadline{};
};

ClipboardPasteController::ClipboardPasteController(DesktopWindows& windows, const ClipboardReader& clipboard,
                                                   std::int64_t ownPid, std::function<bool()> isTrusted,
                                                   Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_windows(windows),
      m_clipboard(clipboard),
      m_ownPid(ownPid),
      m_isTrusted(std::move(isTrusted)),
      m_clock(clock),
      m_scheduler(scheduler)
{
    rememberActiveWindow();
    m_windows.setActivationHandler([this](const DesktopWindow& window) { remember(window); });
}

ClipboardPasteController::~ClipboardPasteController() = default;

bool ClipboardPasteController::isSetupWindow(const DesktopWindow& window) const
{
    return classIn(window.windowClass, setupWindowClasses());
}

void ClipboardPasteController::remember(const DesktopWindow& window)
{
    // A window turned away leaves m_last as it was, so the earlier destination stays remembered.
    if (window.pid == m_ownPid || !window.isNormal || window.skipsTaskbar || !m_windows.exists(window.id))
        return;
    if (m_isSettingUpAccessibility && isSetupWindow(window))
        return;
    m_last = window;
}

void ClipboardPasteController::rememberActiveWindow()
{
    if (const auto active = m_windows.activeWindow())
        remember(*active);
}

void ClipboardPasteController::paste(const DesktopWindow& destination, qint64 changeCount,
                                     std::function<void()> releaseFocus, CancellationToken cancellation,
                                     std::function<void(ClipboardPasteOutcome)> done)
{
    // The older paste hears of its cancellation before the new one is checked, even when the new
    // one is then refused.
    if (m_paste)
        finish(ClipboardPasteOutcome::cancellation());
    if (!m_isTrusted()) {
        // Stays set until finishAccessibilitySetup(), so a visit to the settings does not replace
        // the window to return to.
        m_isSettingUpAccessibility = true;
        done(ClipboardPasteOutcome::failure(ClipboardPasteError::accessibilityRequired));
        return;
    }
    if (cancellation.isCancelled()) {
        done(ClipboardPasteOutcome::cancellation());
        return;
    }
    if (releaseFocus)
        releaseFocus();
    if (!m_windows.activate(destination.id)) {
        done(ClipboardPasteOutcome::failure(ClipboardPasteError::destinationChanged));
        return;
    }
    // From here on the outcome goes through finish(); the refusals above call `done` directly and
    // leave no record behind.
    m_paste = std::make_unique<Paste>(
        Paste{destination, changeCount, std::move(cancellation), std::move(done), m_clock.uptime() + kActivationLimit});
    waitForDestination();
}

void ClipboardPasteController::waitForDestination()
{
    Paste& paste = *m_paste;
    const auto active = m_windows.activeWindow();
    // Comes before the cancellation and deadline checks, so a window found active late still goes
    // on to settle(), which looks at the cancellation again. A held modifier counts as not ready,
    // since it could combine with the paste key; held past the limit, it ends the paste as
    // destinationChanged.
    if (active && active->id == paste.destination.id && !m_windows.modifierKeysHeld()) {
        m_timer = m_scheduler.after(kSettle, [this] { settle(); });
        return;
    }
    if (paste.cancellation.isCancelled())
        return finish(ClipboardPasteOutcome::cancellation());
    if (!m_windows.exists(paste.destination.id) || m_clock.uptime() >= paste.deadline)
        return finish(ClipboardPasteOutcome::failure(ClipboardPasteError::destinationChanged));
    m_timer = m_scheduler.after(kPoll, [this] { waitForDestination(); });
}

void ClipboardPasteController::settle()
{
    Paste& paste = *m_paste;
    // Cancellation, focus and the clipboard may all have changed during the 35 ms pause, so each
    // is checked right before the key is sent.
    if (paste.cancellation.isCancelled())
        return finish(ClipboardPasteOutcome::cancellation());
    const auto active = m_windows.activeWindow();
    if (!active || active->id != paste.destination.id || !m_windows.exists(paste.destination.id))
        return finish(ClipboardPasteOutcome::failure(ClipboardPasteError::destinationChanged));
    // A copy made in the meantime changes the count, say from 12 to 13, and the key would paste
    // that copy instead.
    if (m_clipboard.changeCount() != paste.changeCount)
        return finish(ClipboardPasteOutcome::failure(ClipboardPasteError::clipboardChanged));
    const bool terminal = classIn(paste.destination.windowClass, terminalWindowClasses());
    if (!m_windows.sendPasteKey(paste.destination.id, terminal))
        return finish(ClipboardPasteOutcome::failure(ClipboardPasteError::destinationChanged));
    finish(ClipboardPasteOutcome());
}

void ClipboardPasteController::finish(ClipboardPasteOutcome outcome)
{
    // A step still pending would otherwise run with no record to read.
    m_timer.cancel();
    // Taken out of m_paste first, so `done` may start another paste without finding this one
    // unfinished. The record dies when finish() returns, so waitForDestination() and settle()
    // touch nothing of it afterwards.
    const auto paste = std::move(m_paste);
    if (paste && paste->done)
        paste->done(outcome);
}

void ClipboardPasteController::finishAccessibilitySetup()
{
    m_isSettingUpAccessibility = false;
    const auto active = m_windows.activeWindow();
    if (active && isSetupWindow(*active) && m_last && m_windows.exists(m_last->id)) {
        m_windows.activate(m_last->id);
        return;
    }
    // Also reached with a settings window in front but no remembered window left; the flag is
    // already off, so remember() no longer turns that window away for its class.
    rememberActiveWindow();
}

} // namespace korvel

#include "moc_ClipboardPasteController.cpp"
