/*
 * Joins the clipboard store, the paste controller and the rails into one paste. Opening the
 * clipboard by hot key first records the active window as the destination; paste() then hands the
 * entry and the rail's ID to the pasting object, which works through the callbacks set up in the
 * constructor. Its signals carry a missing permission to the guidance and an error text to the
 * store, and dismissing the guidance tells the paste controller that setup is over.
 */
#include "App/Shell/KorvelPasteFlow.h"

#include "App/Rail/KorvelRails.h"
#include "App/Shell/KorvelAccessibilityGuidance.h"
#include "App/Shell/KorvelClipboardPasting.h"
#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardPasteController.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Permissions/KorvelAccessibilityPermission.h"
#include "Platform/Clipboard/ClipboardReader.h"
#include "Platform/SystemSettings/SystemSettings.h"

#include <QWindow>

#include <unistd.h>

namespace korvel {

KorvelPasteFlow::KorvelPasteFlow(DesktopWindows& windows, const ClipboardReader& clipboard, ClipboardStore& store,
                                 KorvelAccessibilityGuidance& guidance, QObject* parent)
    : QObject(parent),
      m_controller(std::make_unique<ClipboardPasteController>(windows, clipboard, std::int64_t(::getpid()),
                                                              isSyntheticInputTrusted, SystemClock::shared(),
                                                              QtScheduler::shared()))
{
    connect(&guidance, &KorvelAccessibilityGuidance::dismissed, this,
            [this] { m_controller->finishAccessibilitySetup(); });
    KorvelClipboardPasting::Parts parts;
    parts.copy = [&store](const ClipboardEntry& entry, std::function<void(bool)> done) {
        store.copy(entry, std::move(done));
    };
    parts.changeCount = [&clipboard] { return clipboard.changeCount(); };
    // Looks the rail up by ID at the time of the call, so it also works with rails set after
    // construction. Without rails, or with an unknown ID, there is no rail to report to.
    parts.rail = [this](const QString& railID) -> std::optional<KorvelClipboardPasting::Rail> {
        KorvelRailController* rail = m_rails ? m_rails->rail(railID) : nullptr;
        if (!rail)
            return std::nullopt;
        // A paste can outlast its rail, so the callbacks hold a guarded pointer and do nothing
        // once the rail is gone.
        const QPointer<KorvelRailController> guarded(rail);
        // The last callback tells whether this is still the same rail: if the rail for an ID was
        // destroyed and another now answers to that ID, it returns false.
        return KorvelClipboardPasting::Rail{
            [guarded] {
                if (guarded)
                    guarded->finishClipboardInteraction();
            },
            [guarded] {
                if (guarded)
                    guarded->show(QStringLiteral("clipboard"));
            },
            [this, guarded, railID] { return guarded && m_rails && m_rails->rail(railID) == guarded.data(); }};
    };
    parts.permissionListName = KorvelAccessibilityPermission::listName;
    // Takes the parts by move, so they must be complete here. It also refers to m_controller,
    // which is declared first and therefore destroyed last.
    m_pasting = std::make_unique<KorvelClipboardPasting>(*m_controller, std::move(parts));
    connect(m_pasting.get(), &KorvelClipboardPasting::accessibilityRequired, &guidance,
            &KorvelAccessibilityGuidance::show);
    connect(m_pasting.get(), &KorvelClipboardPasting::failed, &store, &ClipboardStore::setErrorMessage);
}

KorvelPasteFlow::~KorvelPasteFlow() = default;

void KorvelPasteFlow::setRails(KorvelRails* rails) { m_rails = rails; }

void KorvelPasteFlow::rememberDestination() { m_controller->rememberActiveWindow(); }

void KorvelPasteFlow::paste(const ClipboardEntry& entry, const QString& railID) { m_pasting->paste(entry, railID); }

void KorvelPasteFlow::cancel() { m_pasting->cancel(); }

bool KorvelPasteFlow::toggleClipboard()
{
    // Ends a paste in flight whatever the key does next, even when the result is false.
    cancel();
    if (!m_rails)
        return false;
    for (const auto& [key, rail] : m_rails->rails()) {
        QWindow* window = rail->panel().window();
        // The key closes the clipboard only if its panel is active in a keyboard session with the
        // clipboard selected. A panel that has lost the focus does not match, so the key opens the
        // clipboard on the pointer's rail instead.
        if (rail->clipboardKeyboardSession() && window && window->isActive()
            && rail->state().selectedID() == QStringLiteral("clipboard")) {
            rail->finishClipboardInteraction();
            return true;
        }
    }
    const std::optional<QString> target = m_rails->targetID(m_rails->pointerDisplayID(), std::nullopt);
    KorvelRailController* rail = target ? m_rails->rail(*target) : nullptr;
    if (!rail)
        return false;
    m_rails->setLastInteractionID(target);
    // Must come before the interaction begins: once the panel takes the keyboard, it could itself
    // be the active window and be remembered as the destination.
    rememberDestination();
    rail->beginClipboardInteraction();
    return true;
}

} // namespace korvel

#include "moc_KorvelPasteFlow.cpp"
