/*
 * Checks that opening the language-model settings creates the missing file away from the calling
 * thread and opens it only after the write. The test holds the folder so the write blocks there,
 * looks at what has happened so far, then releases the folder and runs the event loop until the
 * link arrives.
 */
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Platform/LanguageModel/LanguageModelConfiguration.h"
#include "TestDoubles/RecordingLinkOpener.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace korvel {
namespace {

class SilentLanguageModel final : public LanguageModelClient {
public:
    Json chat(const LanguageModelChat&, const CancellationToken&) override { return {}; }
    std::optional<int> tokenCount(const QString&, const CancellationToken&) override { return std::nullopt; }
    std::optional<int> contextSize() override { return std::nullopt; }
    LanguageModelState state() override { return LanguageModelState::notEnabled; }
    LanguageModelState freshState() override { return LanguageModelState::notEnabled; }
};

// "Open Settings" writes the missing settings file on a worker and opens it once written: a
// folder the disk holds up holds no click on the main thread.
TEST(LocalModelNotesAvailability, OpensTheSettingsFileOnceItIsWrittenOffTheMainThread)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("korvel"));
    // The folder has to exist before it can be held; the file is left out, so openSettings() has
    // something to write.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/language-model.json");
    test::HeldFolder held(folder);
    if (!held.unavailable().isEmpty())
        GTEST_SKIP() << held.unavailable().toStdString();
    SilentLanguageModel model;
    RecordingLinkOpener links;
    LocalModelNotesAvailability availability(model, links, nullptr, path);

    held.hold();
    availability.openSettings();
    ASSERT_EQ(held.ownThreadOpens(), 0) << "the main thread wrote the settings file";
    ASSERT_TRUE(test::pumpUntil([&] { return held.waiting() > 0; })) << "the write waits on the held folder";
    // Runs calls already posted to this thread, so a link opened too early would show up in the
    // list; without this the empty list would prove little.
    test::deliverPostedCalls();
    EXPECT_TRUE(links.opened.isEmpty()) << "opened before the file was written";

    held.release();
    ASSERT_TRUE(test::pumpUntil([&] { return !links.opened.isEmpty(); }));
    EXPECT_EQ(links.opened.front().first, QUrl::fromLocalFile(path));
    EXPECT_EQ(links.opened.front().second, LinkOrigin::korvel);
    // Compared as parsed JSON, so the file's layout does not matter.
    EXPECT_EQ(parseJson(test::readFile(path)), LanguageModelConfiguration().toJson());
    EXPECT_FALSE(held.timedOut());
}

} // namespace
} // namespace korvel
