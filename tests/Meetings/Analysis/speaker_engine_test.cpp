/*
 * Checks how the speaker engine is chosen and how a change of settings reaches a living analyzer.
 * The first test feeds chooseMeetingSpeakerEngine a table of settings, addresses and installation
 * states. The second wires user defaults, a MeetingSpeakerEngineSetting and a MeetingAnalyzer
 * together, changes one key at a time and looks at the analyzer's diarizer after each step. The
 * built-in "dsp" engine is the fallback in both, with a reason given where the network cannot be
 * used.
 */
#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "Meetings/Analysis/MeetingSpeakerEngineSetting.h"
#include "Core/UserDefaults.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "tests/support/FakeSpeechFramework.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// Nothing is downloaded in these tests; the revision and digest only have to come out of the
// choice as they went in.
const MeetingSpeakerNetwork network{QStringLiteral("r1"), 1234, QByteArray(64, 'a')};

TEST(MeetingSpeakerEngine, TheNetworkRunsOnlyWhenAskedForNamedAndObtainable)
{
    // An unknown engine name falls back without a reason, like the default. A reason appears when
    // "onnx" was asked for but cannot be had, and also in a build without a network, even if
    // nobody asked. An address or an installed copy is enough on its own, and spaces around the
    // name are ignored.
    const struct {
        const char* name;
        QString setting;
        QString baseURL;
        bool hasNetwork;
        bool installed;
        QString engine;
        bool hasReason;
    } cases[] = {
        {"default", {}, {}, true, false, "dsp", false},
        {"dsp asked for", "dsp", "https://models.example/", true, true, "dsp", false},
        {"an unknown engine", "neural", {}, true, false, "dsp", false},
        {"network with an address", "onnx", "https://models.example/", true, false, "onnx", false},
        {"network installed, no address", " onnx ", {}, true, true, "onnx", false},
        {"network neither installed nor downloadable", "onnx", {}, true, false, "dsp", true},
        {"a build naming no network", "onnx", "https://models.example/", false, true, "dsp", true},
        {"default in a build naming no network", {}, {}, false, false, "dsp", true},
    };
    for (const auto& c : cases) {
        const MeetingSpeakerEngineChoice choice = chooseMeetingSpeakerEngine(
            c.setting, c.baseURL, c.hasNetwork ? std::optional(network) : std::nullopt,
            [&](const SpeakerEngineKind& kind) {
                // Only the network can be missing, so the callback must not be asked about "dsp".
                EXPECT_EQ(kind.name, QStringLiteral("onnx")) << c.name;
                return c.installed;
            });
        EXPECT_EQ(choice.engine.name, c.engine) << c.name;
        EXPECT_EQ(choice.unavailableReason.has_value(), c.hasReason) << c.name;
        EXPECT_FALSE(choice.title.isEmpty()) << c.name;
        if (c.engine == QLatin1String("onnx")) {
            EXPECT_EQ(choice.engine.revision, network.revision) << c.name;
            // Stops the test on a wrong count, because front() below needs an element.
            ASSERT_EQ(choice.engine.files.size(), 1u) << c.name;
            EXPECT_EQ(choice.engine.files.front().sha256, network.sha256) << c.name;
            EXPECT_EQ(choice.baseURL, QUrl(c.baseURL.trimmed())) << c.name;
        }
    }
}

// The analyzer's constructor wants a language model; this one reports itself unavailable and
// answers with empty values.
class NoLanguageModel : public LanguageModelClient {
public:
    Json chat(const LanguageModelChat&, const CancellationToken&) override { return {}; }
    std::optional<int> tokenCount(const QString&, const CancellationToken&) override { return std::nullopt; }
    std::optional<int> contextSize() override { return std::nullopt; }
    LanguageModelState state() override { return LanguageModelState::unavailable; }
    LanguageModelState freshState() override { return LanguageModelState::unavailable; }
};

// The analyzer follows the settings while Korvel runs, and the settings view hears of it.
TEST(MeetingSpeakerEngine, TheSettingSwapsTheAnalyzersEngineAsTheKeysChange)
{
    // Set up before the analyzer, so that a model installed in the real home directory does not
    // affect the isInstalled() check.
    test::TemporaryHome home;
    MemoryUserDefaults defaults;
    auto analyzer = std::make_shared<MeetingAnalyzer>(std::make_shared<test::FakeSpeechFramework>(),
                                                      std::make_shared<NoLanguageModel>());
    MeetingSpeakerEngineSetting setting(defaults, analyzer, network);
    int announced = 0;
    // Connected after construction, so the count covers key changes only and not the first choice.
    QObject::connect(&setting, &MeetingSpeakerEngineSetting::changed, [&] { ++announced; });
    EXPECT_EQ(analyzer->diarizer()->engine().name, QStringLiteral("dsp"));
    EXPECT_TRUE(setting.reason().isEmpty());

    // The expectations follow at once with no event loop in between, so the setting has to react
    // within setString().
    defaults.setString(QString::fromLatin1(kMeetingSpeakerEngineKey), QStringLiteral("onnx"));
    EXPECT_EQ(analyzer->diarizer()->engine().name, QStringLiteral("dsp")) << "nowhere to download it from";
    EXPECT_FALSE(setting.reason().isEmpty());
    // The engine is still "dsp", but the reason is new, and that alone must be announced.
    EXPECT_EQ(announced, 1);

    // The engine key still says "onnx"; the address was all it lacked, so this second key
    // completes the choice.
    defaults.setString(QString::fromLatin1(kMeetingSpeakerModelBaseURLKey), QStringLiteral("https://models.example/"));
    EXPECT_EQ(analyzer->diarizer()->engine().name, QStringLiteral("onnx"));
    EXPECT_EQ(analyzer->diarizer()->baseURL(), QUrl(QStringLiteral("https://models.example/")));
    EXPECT_FALSE(analyzer->diarizer()->isInstalled()) << "the download is offered as for any missing model";
    EXPECT_TRUE(setting.reason().isEmpty());
    EXPECT_EQ(announced, 2);

    // The address stays set, which shows that it does not select the network by itself.
    defaults.setString(QString::fromLatin1(kMeetingSpeakerEngineKey), QStringLiteral("dsp"));
    EXPECT_EQ(analyzer->diarizer()->engine().name, QStringLiteral("dsp"));
    EXPECT_EQ(announced, 3);
}

} // namespace
