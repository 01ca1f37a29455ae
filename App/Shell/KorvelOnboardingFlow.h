#pragma once
// The welcome guide in the running shell: made on first use, shown on the screen of the rail
// the menu acts on; the rail under the pointer stays open beside the guide's first pages, and
// Finish pins it.

#include <QObject>
#include <QPointer>

#include <memory>

namespace korvel {

class BackgroundBlur;
class KorvelLoginItemController;
class KorvelModel;
class KorvelOnboardingGate;
class KorvelOnboardingWindowController;
class KorvelRailController;
class KorvelRails;

class KorvelOnboardingFlow : public QObject {
    Q_OBJECT
public:
    // Everything given outlives the flow.
    KorvelOnboardingFlow(KorvelModel& model, const KorvelOnboardingGate& gate, KorvelLoginItemController& loginItem,
                         BackgroundBlur& blur, QObject* parent = nullptr);
    ~KorvelOnboardingFlow() override;

    // The rails the guide holds open and shows beside; none until they exist.
    void setRails(KorvelRails* rails);
    void show();
    // The guide asks for the rail to stay open.
    bool holdsRail() const;

private:
    KorvelOnboardingWindowController& window();
    // The rail of the display under the pointer, remembered as the last interaction.
    KorvelRailController* pointerRail();
    void railHoldChanged(bool holds);
    void finished();

    KorvelModel& m_model;
    const KorvelOnboardingGate& m_gate;
    KorvelLoginItemController& m_loginItem;
    BackgroundBlur& m_blur;
    QPointer<KorvelRails> m_rails;
    std::unique_ptr<KorvelOnboardingWindowController> m_window;
};

} // namespace korvel
