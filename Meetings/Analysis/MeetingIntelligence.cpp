/*
 * Translates the language-model client's state into the one views show, and helps the user set a
 * server up. The state from meetingIntelligenceState is what meetingIntelligenceSetupHint takes to
 * choose its text, while meetingIntelligenceSettingsURL gives the file to edit.
 */
#include "Meetings/Analysis/MeetingIntelligence.h"

#include "Platform/LanguageModel/LanguageModelConfiguration.h"

#include <QCoreApplication>

namespace korvel {

MeetingIntelligence meetingIntelligenceState(LanguageModelClient& client, const QString& localeIdentifier)
{
    Q_UNUSED(localeIdentifier)
    switch (client.state()) {
    // With no default label, a compiler that warns about unhandled enumerators points here when
    // one is added. Until then a new value ends as unavailable.
    case LanguageModelState::available:
        return MeetingIntelligence::available;
    case LanguageModelState::notEnabled:
        return MeetingIntelligence::notEnabled;
    case LanguageModelState::modelNotReady:
        return MeetingIntelligence::modelNotReady;
    case LanguageModelState::noModel:
        return MeetingIntelligence::noModel;
    case LanguageModelState::unavailable:
        break;
    }
    return MeetingIntelligence::unavailable;
}

QString meetingIntelligenceSetupHint(MeetingIntelligence state, const QString& address)
{
    const auto text = [](const char* source) { return QCoreApplication::translate("MeetingIntelligence", source); };
    // Either form is a whole phrase that replaces %1 in the hints below, so those sentences must
    // read well with a bare description as well as with an address followed by one.
    const QString where = address.isEmpty() ? text("the address set in ~/.config/korvel/language-model.json")
                                            : text("%1, the address set in ~/.config/korvel/language-model.json").arg(address);
    switch (state) {
    case MeetingIntelligence::unavailable:
        return text("Notes need a language-model server that you run, such as llama.cpp’s server or Ollama. No server "
                    "answered at %1. See “Meeting notes” in Korvel’s README.")
            .arg(where);
    case MeetingIntelligence::noModel:
        return text("A language-model server answers at %1, but it offers no model, or not the one that file names. "
                    "Load a model in the server for notes. See “Meeting notes” in Korvel’s README.")
            .arg(where);
    case MeetingIntelligence::available:
    case MeetingIntelligence::notEnabled:
    case MeetingIntelligence::modelNotReady:
    case MeetingIntelligence::deviceNotEligible:
    case MeetingIntelligence::unsupportedLanguage:
        break;
    }
    return {};
}

QUrl meetingIntelligenceSettingsURL(const QString& configurationPath)
{
    // This comes before the URL is built, so a failed write throws instead of handing out a link
    // to a file that does not exist.
    LanguageModelConfiguration::writeDefaultsIfMissing(configurationPath);
    return QUrl::fromLocalFile(configurationPath);
}

} // namespace korvel
