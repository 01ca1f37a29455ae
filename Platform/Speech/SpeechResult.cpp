/*
 * Joins the runs' text in order without separators, so spaces must be in the runs.
 */
#include "Platform/Speech/SpeechResult.h"

namespace korvel {

QString SpeechAttributedText::plainText() const
{
    QString text;
    for (const SpeechRun& run : runs)
        text += run.text;
    return text;
}

} // namespace korvel
