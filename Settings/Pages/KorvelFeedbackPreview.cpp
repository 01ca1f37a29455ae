/*
 * Passes a preview request on to the feedback object it was given, together with what the
 * preferences hold.
 */
#include "Settings/Pages/KorvelFeedbackPreview.h"

#include "Shared/Feedback/KorvelFeedback.h"
#include "Shared/Preferences/KorvelPreferences.h"

namespace korvel {

KorvelFeedbackPreview::KorvelFeedbackPreview(KorvelFeedback& feedback, const KorvelPreferences& preferences,
                                             QObject* parent)
    : QObject(parent), m_feedback(feedback), m_preferences(preferences)
{
}

void KorvelFeedbackPreview::previewHaptic(const QString& action)
{
    if (const auto parsed = enumFromRaw<HapticAction>(action))
        m_feedback.haptic(*parsed, m_preferences);
}

void KorvelFeedbackPreview::previewChime()
{
    // Read at each call rather than kept, so a chime or volume changed since the last preview is
    // the one played.
    const KorvelPreferencesValues& values = m_preferences.values();
    m_feedback.play(values.meetingChime, values.meetingVolume);
}

} // namespace korvel

#include "moc_KorvelFeedbackPreview.cpp"
