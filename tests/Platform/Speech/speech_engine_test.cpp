/*
 * Covers the choice of a speech engine and locale, the channel that carries results, and the small
 * conversions around the recogniser. Locale matching is tested by itself first, then through
 * resolve() and supportedLocales(), which combine the locale lists of two engines; a fake
 * framework supplies those lists so that each combination can be set up. The channel tests fix
 * what happens when the reader stops or the producer fails. The remaining tests check the
 * installed model, the number of decoders for a machine, word clean-up and sample conversion.
 */
#include "Platform/Speech/MeetingSpeechEngine.h"
#include "Platform/Speech/PocketsphinxDecoder.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "Platform/Speech/SpeechLocale.h"
#include "tests/support/FakeSpeechFramework.h"

#include <gtest/gtest.h>

#include <limits>

#include <QDir>
#include <QTemporaryDir>

using namespace korvel;
using korvel::test::FakeSpeechFramework;
using Engine = MeetingSpeechEngine::Engine;
using Resolution = MeetingSpeechEngine::Resolution;

TEST(SpeechLocale, EquivalentLocaleTakesTheLanguageWithItsRegionFirst)
{
    const QStringList supported{QStringLiteral("en_US"), QStringLiteral("en_GB"), QStringLiteral("de_DE")};
    // An exact region wins, whatever the separator or letter case, and an encoding or modifier
    // suffix is ignored. Without the region another locale of the same language serves: de_AT@euro
    // becomes de_AT, which is not in the list, and so gives de_DE. An unknown language, an empty
    // string or a single letter gives no locale.
    const struct {
        const char* identifier;
        std::optional<QString> expected;
    } cases[] = {
        {"en_GB", QStringLiteral("en_GB")},
        {"en-GB", QStringLiteral("en_GB")},
        {"en_US.UTF-8", QStringLiteral("en_US")},
        {"en_AU", QStringLiteral("en_US")},
        {"en", QStringLiteral("en_US")},
        {"EN_us", QStringLiteral("en_US")},
        {"de", QStringLiteral("de_DE")},
        {"de_AT@euro", QStringLiteral("de_DE")},
        {"fr_FR", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(equivalentLocale(supported, QString::fromUtf8(c.identifier)), c.expected) << c.identifier;
}

// LANG unset or C.UTF-8, the default of servers and containers, is US English; so is English
// without a region, even when another English comes first.
TEST(SpeechLocale, TheCLocaleAndPlainEnglishAreUSEnglish)
{
    // Each identifier meets three lists. With both Englishes en_US wins although en_GB comes
    // first, with en_GB alone that one is taken, and with German alone there is no match, so the
    // default never crosses into another language.
    for (const char* identifier : {"C", "C.UTF-8", "C.utf8", "POSIX", "en", "en.UTF-8"}) {
        EXPECT_EQ(equivalentLocale({QStringLiteral("en_GB"), QStringLiteral("en_US")}, QString::fromUtf8(identifier)),
                  QStringLiteral("en_US"))
            << identifier;
        EXPECT_EQ(equivalentLocale({QStringLiteral("en_GB")}, QString::fromUtf8(identifier)), QStringLiteral("en_GB"))
            << identifier << " takes the English there is";
        EXPECT_EQ(equivalentLocale({QStringLiteral("de_DE")}, QString::fromUtf8(identifier)), std::nullopt) << identifier;
    }
    PocketsphinxSpeechFramework pocketsphinx;
    // The same rule has to hold through the engine choice, so that a machine with the plain C
    // locale still gets a recogniser.
    EXPECT_EQ(MeetingSpeechEngine::resolve(pocketsphinx, QStringLiteral("C")),
              (Resolution{Engine::transcriber, QStringLiteral("en_US")}));
    // The script part is passed over to reach the region, and a region may be three digits instead
    // of two letters.
    EXPECT_EQ(localeRegionCode(QStringLiteral("zh-Hant-TW")), QStringLiteral("TW"));
    EXPECT_EQ(localeRegionCode(QStringLiteral("es_419")), QStringLiteral("419"));
}

TEST(MeetingSpeechEngine, ResolvePrefersTheTranscriberAndFallsBackToDictation)
{
    // The engine is chosen before the region: in the first case dictation has en_GB exactly, yet
    // the transcriber wins with en_US because it serves the language. Dictation is asked when the
    // transcriber lacks the language or is unavailable, and in the latter case the transcriber's
    // own list does not count.
    const struct {
        const char* name;
        bool transcriberAvailable;
        QStringList transcriber;
        QStringList dictation;
        const char* identifier;
        std::optional<Resolution> expected;
    } cases[] = {
        {"both serve it", true, {"en_US"}, {"en_GB"}, "en_GB", Resolution{Engine::transcriber, "en_US"}},
        {"transcriber lacks it", true, {"en_US"}, {"de_DE"}, "de_AT", Resolution{Engine::dictation, "de_DE"}},
        {"transcriber unavailable", false, {"en_US"}, {"en_GB"}, "en_US", Resolution{Engine::dictation, "en_GB"}},
        {"transcriber unavailable, no dictation", false, {"en_US"}, {}, "en_US", std::nullopt},
        {"nobody", true, {"en_US"}, {"de_DE"}, "fr_FR", std::nullopt},
    };
    for (const auto& c : cases) {
        FakeSpeechFramework speech;
        speech.transcriberAvailable = c.transcriberAvailable;
        speech.transcriberLocales = c.transcriber;
        speech.dictationLocales = c.dictation;
        EXPECT_EQ(MeetingSpeechEngine::resolve(speech, QString::fromUtf8(c.identifier)), c.expected) << c.name;
    }
}

TEST(MeetingSpeechEngine, SupportedLocalesAddDictationOnlyForMissingLanguages)
{
    // Languages are compared, not whole locales. In the second case en_GB and de_AT are dropped
    // because the transcriber already has English and German, while fr_FR and fr_CA both stay:
    // dictation locales are measured against the transcriber's languages, not against each other.
    // An empty identifier has no language and is left out.
    const struct {
        const char* name;
        bool transcriberAvailable;
        QStringList transcriber;
        QStringList dictation;
        QStringList expected;
    } cases[] = {
        {"transcriber unavailable keeps every dictation locale with a language",
         false, {"en_US"}, {"de_DE", "de_AT", "", "fr_FR"}, {"de_DE", "de_AT", "fr_FR"}},
        {"transcriber first, then languages it lacks", true, {"en_US", "de_DE"}, {"en_GB", "fr_FR", "fr_CA", "de_AT"},
         {"en_US", "de_DE", "fr_FR", "fr_CA"}},
    };
    for (const auto& c : cases) {
        FakeSpeechFramework speech;
        speech.transcriberAvailable = c.transcriberAvailable;
        speech.transcriberLocales = c.transcriber;
        speech.dictationLocales = c.dictation;
        EXPECT_EQ(MeetingSpeechEngine::supportedLocales(speech), c.expected) << c.name;
    }
}

TEST(MeetingSpeechEngine, ModulesReportVolatileResultsOnlyWhileLive)
{
    // The purpose alone decides the two live options; time ranges and punctuation are on for both
    // engines and both purposes.
    for (const Engine engine : {Engine::transcriber, Engine::dictation}) {
        const auto file = MeetingSpeechEngine::configuration(engine, QStringLiteral("en_US"), SpeechPurpose::file);
        EXPECT_FALSE(file.volatileResults);
        EXPECT_FALSE(file.frequentFinalization);
        const auto live = MeetingSpeechEngine::configuration(engine, QStringLiteral("en_US"), SpeechPurpose::live);
        EXPECT_TRUE(live.volatileResults);
        EXPECT_TRUE(live.frequentFinalization);
        for (const auto& configuration : {file, live}) {
            EXPECT_TRUE(configuration.audioTimeRanges);
            EXPECT_TRUE(configuration.punctuation);
            EXPECT_EQ(configuration.kind, engine);
            EXPECT_EQ(configuration.locale, QStringLiteral("en_US"));
        }
    }
}

TEST(MeetingSpeechEngine, StoppingTheStreamStopsTheModuleBeingRead)
{
    FakeSpeechFramework speech;
    speech.script = {SpeechResult{{{{QStringLiteral("one"), SpeechTimeRange{0, 1}}}}, {0, 1}, true},
                     SpeechResult{{{{QStringLiteral("two"), SpeechTimeRange{1, 1}}}}, {1, 1}, true}};
    auto module = MeetingSpeechEngine::module(speech, Engine::transcriber, QStringLiteral("en_US"), SpeechPurpose::file);
    // Held apart from the stream, so the channel can still be examined after the stream is gone.
    const auto channel = module->results();
    {
        // The stream lives only in this block. One of the two scripted results is read, so the
        // reader leaves early, and it is the stream's destruction that marks the channel as
        // stopped.
        SpeechResultStream stream = MeetingSpeechEngine::results(*module);
        module->finalizeAndFinish();
        ASSERT_TRUE(stream.next());
        EXPECT_FALSE(channel->isReaderStopped());
    }
    EXPECT_TRUE(channel->isReaderStopped());
    // The false return is how a producer learns that its results are no longer wanted.
    EXPECT_FALSE(channel->push(speech.script.front()));
    EXPECT_FALSE(channel->next()) << "nothing is read after the reader stopped";
}

TEST(SpeechResultChannel, DeliversResultsBeforeItsError)
{
    SpeechResultChannel channel;
    ASSERT_TRUE(channel.push(SpeechResult{}));
    // Finishing closes the channel to new results but keeps those already queued: the first next()
    // still delivers, and the error is thrown once the queue is empty.
    channel.finish(std::make_exception_ptr(std::runtime_error("decoder failed")));
    EXPECT_FALSE(channel.push(SpeechResult{}));
    EXPECT_TRUE(channel.next());
    EXPECT_THROW(channel.next(), std::runtime_error);
}

TEST(PocketsphinxSpeechFramework, ServesUsEnglishOnlyWhenTheWholeModelIsThere)
{
    PocketsphinxSpeechFramework installed;
    EXPECT_TRUE(installed.isAvailable(SpeechModuleKind::transcriber));
    EXPECT_FALSE(installed.isAvailable(SpeechModuleKind::dictation));
    EXPECT_EQ(MeetingSpeechEngine::supportedLocales(installed), QStringList{QStringLiteral("en_US")});
    // A British locale resolves to the US model because the language matches; German has no match
    // and no dictation to fall back on.
    const auto resolution = MeetingSpeechEngine::resolve(installed, QStringLiteral("en_GB"));
    ASSERT_TRUE(resolution);
    EXPECT_EQ(*resolution, (Resolution{Engine::transcriber, QStringLiteral("en_US")}));
    EXPECT_FALSE(MeetingSpeechEngine::resolve(installed, QStringLiteral("de_DE")));
    const auto module = MeetingSpeechEngine::module(installed, Engine::transcriber, resolution->locale, SpeechPurpose::file);
    EXPECT_EQ(installed.assetStatus(*module), SpeechAssetStatus::installed);

    // A model folder missing one file is not offered for download: it is unsupported.
    QTemporaryDir dir;
    const QDir source(PocketsphinxModel::defaultDirectory());
    QDir(dir.path()).mkpath(QStringLiteral("en-us"));
    // Links every file of the acoustic model except "means" into the temporary folder, so the copy
    // lacks exactly one file and the installed model stays untouched.
    for (const QString& name : QDir(source.filePath(QStringLiteral("en-us"))).entryList(QDir::Files)) {
        if (name == QStringLiteral("means"))
            continue;
        ASSERT_TRUE(QFile::link(source.filePath(QStringLiteral("en-us/") + name),
                                dir.filePath(QStringLiteral("en-us/") + name)));
    }
    for (const char* name : {"en-us.lm.bin", "cmudict-en-us.dict"})
        ASSERT_TRUE(QFile::link(source.filePath(QLatin1String(name)), dir.filePath(QLatin1String(name))));
    PocketsphinxSpeechFramework partial(PocketsphinxModel{dir.path()});
    const auto partialModule = partial.makeModule(module->configuration());
    EXPECT_EQ(partial.assetStatus(*partialModule), SpeechAssetStatus::unsupported);
    // Adding the missing file changes the answer for the same framework and module, so the status
    // has to be worked out from the folder at each call and not remembered from construction.
    ASSERT_TRUE(QFile::link(source.filePath(QStringLiteral("en-us/means")), dir.filePath(QStringLiteral("en-us/means"))));
    EXPECT_EQ(partial.assetStatus(*partialModule), SpeechAssetStatus::installed);
}

TEST(PocketsphinxSpeechFramework, FileDecodersAreBoundedByCoresAndMemory)
{
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    constexpr std::int64_t kGiB = std::int64_t(1) << 30;
    // The smallest of three limits wins: cores, a fixed memory budget and half the available
    // memory, with one decoder as the floor. With 600 MiB available the half is 300 MiB and holds
    // three decoders; with 300 MiB it is 150 MiB and holds one. When the available memory is
    // unknown, only the cores and the budget count.
    const struct {
        int cores;
        std::optional<std::int64_t> available;
        int decoders;
    } cases[] = {
        {1, 16 * kGiB, 1},
        {2, 16 * kGiB, 2},
        {2, std::nullopt, 2},
        // Eight cores load no more models than the budget holds.
        {8, 16 * kGiB, 4},
        {8, std::nullopt, 4},
        {64, 16 * kGiB, 4},
        // Half the memory the system can give, not more.
        {8, 600 * kMiB, 3},
        {2, 300 * kMiB, 1},
        // One decoder even when memory is short.
        {8, 120 * kMiB, 1},
        {8, 0, 1},
    };
    for (const auto& c : cases) {
        const int decoders = pocketsphinxFileDecoders(c.cores, c.available);
        EXPECT_EQ(decoders, c.decoders) << c.cores << " cores, " << (c.available ? *c.available / kMiB : -1) << " MiB";
        // The larger of the two sizes is the bound, because a single decoder is allowed even if it
        // alone were to exceed the budget.
        EXPECT_LE(decoders * kPocketsphinxDecoderBytes, std::max(kPocketsphinxDecoderBytes, kPocketsphinxFileDecodersBytes));
    }
}

TEST(PocketsphinxDecoder, WordTextDropsFillersAndPronunciationVariants)
{
    // Only a number in brackets after a word marks a variant: "to(2)" loses it, while "(2)" has no
    // word in front and "a(b)" has no number, so both stay whole. Fillers in angle brackets,
    // square brackets or plus signs become empty text.
    const struct {
        const char* word;
        const char* text;
    } cases[] = {
        {"hello", "hello"}, {"to(2)", "to"},     {"read(12)", "read"}, {"<s>", ""},       {"</s>", ""},
        {"<sil>", ""},      {"[NOISE]", ""},     {"++UM++", ""},       {"(2)", "(2)"},    {"a(b)", "a(b)"},
        {"o'clock", "o'clock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pocketsphinxWordText(c.word), QString::fromUtf8(c.text)) << c.word;
}

TEST(SpeechSample, ClampsAndSilencesWhatIsNotFinite)
{
    // The scale is 32767 on both sides, so -1 gives -32767 and not -32768, and 0.5 gives 16383.5,
    // rounded to 16384. Values out of range are clamped, but infinity becomes silence like NaN
    // instead of full volume.
    const std::pair<float, std::int16_t> cases[]{
        {0.0f, 0}, {0.5f, 16384}, {1.0f, 32767}, {-1.0f, -32767}, {3.0f, 32767}, {-3.0f, -32767},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(korvel::speechSample(value), expected) << value;
}
