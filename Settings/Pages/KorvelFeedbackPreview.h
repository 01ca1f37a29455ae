#pragma once
// The Feedback page's preview buttons: a haptic action as the rail would perform it, and
// the meeting chime with the chime and volume the preferences hold at the click.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelFeedback;
class KorvelPreferences;

class KorvelFeedbackPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host creates the feedback preview")
public:
    // Both outlive the preview.
    KorvelFeedbackPreview(KorvelFeedback& feedback, const KorvelPreferences& preferences, QObject* parent = nullptr);

    // `action` is a haptic action's raw value; an unknown one does nothing.
    Q_INVOKABLE void previewHaptic(const QString& action);
    // Cuts off a chime still sounding.
    Q_INVOKABLE void previewChime();

private:
    KorvelFeedback& m_feedback;
    const KorvelPreferences& m_preferences;
};

} // namespace korvel
