#pragma once
// Pasting a clipboard history entry into the window the user worked in: that window is
// remembered when a rail's clipboard opens, a picked entry is copied and pasted, failures
// reach the rail, and a refused paste opens the permission helper.

#include "Storage/ClipboardEntry.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace korvel {

class ClipboardPasteController;
class ClipboardReader;
class ClipboardStore;
class DesktopWindows;
class KorvelAccessibilityGuidance;
class KorvelClipboardPasting;
class KorvelRails;

class KorvelPasteFlow : public QObject {
    Q_OBJECT
public:
    // Everything given outlives the flow.
    KorvelPasteFlow(DesktopWindows& windows, const ClipboardReader& clipboard, ClipboardStore& store,
                    KorvelAccessibilityGuidance& guidance, QObject* parent = nullptr);
    ~KorvelPasteFlow() override;

    // The rails a paste reports back to; none until they exist.
    void setRails(KorvelRails* rails);
    // Remembers the window the user works in as the paste's destination.
    void rememberDestination();
    // Copies `entry` and pastes it into the remembered window, for the rail `railID`.
    void paste(const ClipboardEntry& entry, const QString& railID);
    // Ends a paste in flight; it reports nothing.
    void cancel();
    // The clipboard hot key: opens the clipboard with the keyboard on the rail of the user's
    // display, or closes it again when its panel still has the keyboard. False when no rail
    // could take it.
    bool toggleClipboard();

private:
    std::unique_ptr<ClipboardPasteController> m_controller;
    std::unique_ptr<KorvelClipboardPasting> m_pasting;
    QPointer<KorvelRails> m_rails;
};

} // namespace korvel
