#include "Modules/Reminders/MeetingReminder/MeetingReminderController.h"

#include "Core/Log.h"
#include "Meetings/Search/MeetingSearchWindowGeometry.h"
#include "Rendering/Design/Menus/SharedToolTip.h"
#include "Rendering/Design/WindowStyle/ClosableView.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace korvel {

// The window reports its closing by the user (its button, Escape or Ctrl+W: each cancels the
// draft) or the window manager; a close the controller makes after forgetting it reports nothing.
class MeetingReminderWindow final : public ClosableView {
public:
    static constexpr QSize contentSize{422, 530};

    std::function<void()> onClose;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = ClosableView::event(event);
        if (event->type() == QEvent::Close && event->isAccepted() && onClose)
            std::exchange(onClose, nullptr)();
        return handled;
    }
};

MeetingReminderController::MeetingReminderController(MeetingSearchStoreAccess store,
                                                     std::function<bool()> remindersModuleEnabled,
                                                     MakeReview makeReview, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_remindersModuleEnabled(std::move(remindersModuleEnabled))
    , m_makeReview(std::move(makeReview))
{
    m_store.observeReminderDraft(this, [this] { present(m_store.reminderDraft()); });
    present(m_store.reminderDraft());
}


MeetingReminderController::~MeetingReminderController()
{
    if (m_window)
        m_window->onClose = nullptr;
}

QQuickView* MeetingReminderController::window() const { return m_window.get(); }

// The window closes at once and goes once the event loop is back: the draft's end may come
// from a handler running in it ("Add reminder", "Cancel").
void MeetingReminderController::dismiss(std::unique_ptr<MeetingReminderWindow> window)
{
    if (!window)
        return;
    window->onClose = nullptr;
    window->close();
    window.release()->deleteLater();
}

void MeetingReminderController::present(const std::optional<MeetingReminderDraft>& draft)
{
    if (!draft) {
        dismiss(std::move(m_window));
        return;
    }
    const bool showsKorvelOption = !(m_remindersModuleEnabled && m_remindersModuleEnabled());
    auto window = std::make_unique<MeetingReminderWindow>();
    //: Window title
    window->setTitle(QCoreApplication::translate("korvel::MeetingReminderController", "Add reminder"));
    // Above the rail's panels.
    window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    window->setColor(QColor::fromRgbF(0.11f, 0.11f, 0.12f));
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->resize(MeetingReminderWindow::contentSize);
    QObject* review = m_makeReview ? m_makeReview(*draft, showsKorvelOption) : nullptr;
    if (review) {
        review->setParent(window.get());
        QQmlEngine::setObjectOwnership(review, QQmlEngine::CppOwnership);
    }
    window->setInitialProperties({{QStringLiteral("draftTitle"), draft->title},
                                  {QStringLiteral("showsKorvelOption"), showsKorvelOption},
                                  {QStringLiteral("review"), QVariant::fromValue(review)}});
    window->engine()->addImportPath(QStringLiteral("qrc:/"));
    useKorvelToolTip(*window->engine());
    window->setSource(QUrl(QStringLiteral("qrc:/Korvel/Modules/Reminders/MeetingReminder/MeetingReminderWindowRoot.qml")));
    if (window->status() == QQuickView::Error)
        for (const QQmlError& error : window->errors())
            qCWarning(lcApp, "The reminder window did not load: %s", qPrintable(error.toString()));
    MeetingReminderWindow* raw = window.get();
    window->onClose = [this, raw] { windowClosed(raw); };

    // The replaced window closes without dropping the new draft.
    dismiss(std::exchange(m_window, std::move(window)));
    if (const auto frame = visibleFrameUnderPointer())
        m_window->setPosition(centredOrigin(*frame, MeetingReminderWindow::contentSize));
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    if (m_activate)
        m_activate(*m_window);
}

void MeetingReminderController::windowClosed(MeetingReminderWindow* window)
{
    if (window != m_window.get())
        return;
    // The window is inside its own close event; it goes once that has returned.
    m_window.release()->deleteLater();
    m_store.clearReminderDraft();
}

} // namespace korvel

#include "moc_MeetingReminderController.cpp"
