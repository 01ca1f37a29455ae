/*
 * Picks a recogniser for a locale, builds its configuration and wraps its result channel for
 * reading. The engine's methods are static and keep no state: `resolve` yields the engine and
 * locale that `module` takes, and `results` then opens the module's stream.
 */
#include "Platform/Speech/MeetingSpeechEngine.h"

#include "Platform/Speech/SpeechLocale.h"

#include <QSet>

namespace korvel {

SpeechResultStream::SpeechResultStream(std::shared_ptr<SpeechResultChannel> channel) : m_channel(std::move(channel)) {}

// A moved-from stream holds no channel, so its destruction does not stop the reading its successor
// goes on with.
SpeechResultStream::~SpeechResultStream() { stop(); }

std::optional<SpeechResult> SpeechResultStream::next()
{
    if (!m_channel)
        return std::nullopt;
    return m_channel->next();
}

void SpeechResultStream::stop()
{
    if (m_channel)
        m_channel->stopReading();
}

std::optional<MeetingSpeechEngine::Resolution> MeetingSpeechEngine::resolve(const SpeechFramework& framework,
                                                                            const QString& localeIdentifier)
{
    // An available transcriber that lacks the locale falls through to dictation, which is asked
    // for its locale without an availability check.
    if (framework.isAvailable(Engine::transcriber)) {
        if (auto locale = framework.supportedLocale(Engine::transcriber, localeIdentifier))
            return Resolution{Engine::transcriber, *locale};
    }
    if (auto locale = framework.supportedLocale(Engine::dictation, localeIdentifier))
        return Resolution{Engine::dictation, *locale};
    return std::nullopt;
}

SpeechModuleConfiguration MeetingSpeechEngine::configuration(Engine engine, const QString& locale, Purpose purpose)
{
    SpeechModuleConfiguration configuration;
    configuration.kind = engine;
    configuration.locale = locale;
    configuration.purpose = purpose;
    configuration.punctuation = true;
    configuration.audioTimeRanges = true;
    // Only live use asks for provisional results and frequent finalization; other purposes get
    // settled text.
    configuration.volatileResults = purpose == Purpose::live;
    configuration.frequentFinalization = purpose == Purpose::live;
    return configuration;
}

std::unique_ptr<SpeechModule> MeetingSpeechEngine::module(SpeechFramework& framework, Engine engine,
                                                          const QString& locale, Purpose purpose)
{
    return framework.makeModule(configuration(engine, locale, purpose));
}

SpeechResultStream MeetingSpeechEngine::results(const SpeechModule& module)
{
    return SpeechResultStream(module.results());
}

QStringList MeetingSpeechEngine::supportedLocales(const SpeechFramework& framework)
{
    QStringList locales;
    if (framework.isAvailable(Engine::transcriber))
        locales = framework.supportedLocales(Engine::transcriber);
    // Compared by language, not by whole locale: if the transcriber covers "en", no English
    // dictation locale is added, whatever its region. The set is not extended below, so several
    // dictation locales of one missing language are all listed.
    QSet<QString> languages;
    for (const QString& locale : locales) {
        const QString language = localeLanguageCode(locale);
        if (!language.isEmpty())
            languages.insert(language);
    }
    for (const QString& locale : framework.supportedLocales(Engine::dictation)) {
        const QString language = localeLanguageCode(locale);
        if (!language.isEmpty() && !languages.contains(language))
            locales.append(locale);
    }
    return locales;
}

} // namespace korvel
