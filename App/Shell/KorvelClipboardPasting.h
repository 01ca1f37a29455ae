#pragma once
// A history entry picked in a rail's clipboard panel, pasted into the window the user worked
// in: copied first, then handed to the paste controller, with failures routed back to the
// rail (the permission panel, or the clipboard panel's error line). One paste at a time.

#include "Core/Cancellation.h"
#include "Modules/Clipboard/ClipboardPasteController.h"
#include "Storage/ClipboardEntry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvel {

class KorvelClipboardPasting : public QObject {
    Q_OBJECT
public:
    // The rail a paste came from, as far as the paste needs it.
    struct Rail {
        std::function<void()> finishClipboardInteraction;
        std::function<void()> showClipboard;
        // The rail is still the one open for its display.
        std::function<bool()> isCurrent;
    };
    // What a paste reads and writes.
    struct Parts {
        // Writes the entry to the clipboard, then calls back (later) with false when it could not.
        std::function<void(const ClipboardEntry&, std::function<void(bool)>)> copy;
        std::function<qint64()> changeCount;                  // the clipboard's, read after the copy
        std::function<std::optional<Rail>(const QString&)> rail;
        std::function<QString()> permissionListName;
    };

    KorvelClipboardPasting(ClipboardPasteController& controller, Parts parts, QObject* parent = nullptr);

    // Copies `entry` and pastes it; dropped while another paste runs (its copy included).
    void paste(const ClipboardEntry& entry, const QString& railID);
    // Ends a paste in flight; it reports nothing.
    void cancel();
    bool isPasting() const { return m_cancellation.has_value(); }

signals:
    // The paste was refused until the user allows synthetic input.
    void accessibilityRequired();
    // The paste failed; `message` is for the clipboard panel's error line.
    void failed(const QString& message);

private:
    void pasteCopied(const QString& railID);

    ClipboardPasteController& m_controller;
    Parts m_parts;
    std::optional<CancellationSource> m_cancellation;
};

} // namespace korvel
