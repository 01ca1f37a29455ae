#pragma once
// The one place that decides which recogniser serves a language, how it is set up, and
// how its results are read. Every speech feature goes through it.

#include "Platform/Speech/SpeechFramework.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvel {

// The results of one module as its reader sees them. Dropping the stream, or `stop`,
// tells the module that nobody reads any more.
class SpeechResultStream {
public:
    explicit SpeechResultStream(std::shared_ptr<SpeechResultChannel> channel);
    ~SpeechResultStream();
    SpeechResultStream(SpeechResultStream&&) = default;
    SpeechResultStream& operator=(SpeechResultStream&&) = default;

    // The next result; absent when the results ended; throws the module's error.
    std::optional<SpeechResult> next();
    void stop();

private:
    std::shared_ptr<SpeechResultChannel> m_channel;
};

class MeetingSpeechEngine {
public:
    using Engine = SpeechModuleKind;
    using Purpose = SpeechPurpose;
    using Text = SpeechResult;

    struct Resolution {
        Engine engine = Engine::transcriber;
        QString locale; // the recogniser's own locale, to build modules with
        bool operator==(const Resolution&) const = default;
    };

    // The preferred recogniser that serves the identifier's language, with its equivalent
    // locale; absent when none does.
    static std::optional<Resolution> resolve(const SpeechFramework& framework, const QString& localeIdentifier);
    // How a module of `engine` is set up for `purpose`.
    static SpeechModuleConfiguration configuration(Engine engine, const QString& locale, Purpose purpose);
    // A new module; no side effects.
    static std::unique_ptr<SpeechModule> module(SpeechFramework& framework, Engine engine, const QString& locale,
                                                Purpose purpose);
    // The module's results, in the order it gives them.
    static SpeechResultStream results(const SpeechModule& module);
    // The locales a language picker offers: every transcriber locale, then the dictation
    // locales of languages the transcriber lacks.
    static QStringList supportedLocales(const SpeechFramework& framework);
};

} // namespace korvel
