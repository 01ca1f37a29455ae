// Listens through the test services' PulseAudio server, whose default sink is a null sink:
// a tone played into that sink must show in the spectrum's band for its frequency.

#include "Modules/Media/MediaSpectrumStore.h"
#include "Modules/Media/SystemAudioSpectrumCapture.h"
#include "Platform/PulseAudio/PulseSystemAudioTap.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvel;
using namespace korvel::test;

namespace {

// Blocks until the program ends, for at most QProcess's default of 30 s, and returns its standard
// output. A program that can't be started gives an empty string.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The line as pactl prints it, quotes included; it has to match the name that the capture gives
// its stream.
const QString kStreamName = QStringLiteral("media.name = \"Korvel Media Spectrum\"");

// PulseAudio calls a recording stream a source output, so a running capture appears in this list.
QString sourceOutputs()
{
    return runTool(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("source-outputs")});
}

// Of equal bands the first wins, so a silent frame gives band 0.
int loudestBand(const MediaSpectrumFrame& frame)
{
    return int(std::max_element(frame.bands.begin(), frame.bands.end()) - frame.bands.begin());
}

class SpectrumOnPulseTest : public ::testing::Test {
protected:
    // The tone lasts 30 s and would sound on into the next test if this one ended early. Waiting
    // for the player's exit also means that its file is no longer in use when the directory is
    // removed.
    void TearDown() override
    {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
    }

    // Plays a sine of `frequency` into the default sink with paplay, from a file made by sox.
    void playTone(int frequency)
    {
        const QString path = m_dir.filePath(QStringLiteral("tone.wav"));
        QProcess sox;
        sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                                          QStringLiteral("-c"), QStringLiteral("2"), path, QStringLiteral("synth"),
                                          QStringLiteral("30"), QStringLiteral("sine"), QString::number(frequency),
                                          QStringLiteral("vol"), QStringLiteral("0.5")});
        ASSERT_TRUE(sox.waitForFinished() && sox.exitCode() == 0) << sox.readAllStandardError().toStdString();
        m_player.start(QStringLiteral("paplay"), {QStringLiteral("--device=korvel_test_sink"), path});
        ASSERT_TRUE(m_player.waitForStarted());
    }

    QTemporaryDir m_dir;
    QProcess m_player;
    PulseSystemAudioTapProvider m_taps;
    // The factory refers to `m_taps`, which is declared first so that it outlives the store and
    // its captures.
    MediaSpectrumStore m_store{[this] { return std::make_unique<SystemAudioSpectrumCapture>(m_taps); }};
};

} // namespace

TEST_F(SpectrumOnPulseTest, AToneLightsItsBandAndSilenceLetsEveryBandFall)
{
    playTone(1000);
    m_store.start();
    // Waiting for an error as well ends the wait early on a failure, and the next assertion can
    // then print the reason.
    ASSERT_TRUE(pumpUntil([&] { return m_store.isRunning() || !m_store.errorMessage().isEmpty(); }, 30000));
    ASSERT_TRUE(m_store.isRunning()) << m_store.errorMessage().toStdString();

    EXPECT_TRUE(sourceOutputs().contains(kStreamName)) << sourceOutputs().toStdString();

    // 1 kHz lies in the band of 800 to 1,692 Hz.
    EXPECT_TRUE(pumpUntil([&] { return loudestBand(m_store.frame()) == 4 && m_store.frame().bands[4] > 0.2f; }, 30000))
        << "band 4: " << m_store.frame().bands[4];

    // Only the player stops; the capture goes on listening to a silent sink. The bands needn't
    // drop at once, so the wait goes on until each is below 0.01.
    m_player.kill();
    m_player.waitForFinished();
    EXPECT_TRUE(pumpUntil(
        [&] {
            const auto& bands = m_store.frame().bands;
            return std::all_of(bands.begin(), bands.end(), [](float band) { return band < 0.01f; });
        }, 30000))
        << "band 4: " << m_store.frame().bands[4];
    // Silence is neither an error nor the end of the capture.
    EXPECT_TRUE(m_store.isRunning());

    m_store.stop();
    // The server drops the stream in its own time after stop(), so its list is asked repeatedly.
    EXPECT_TRUE(pumpUntil([&] { return !sourceOutputs().contains(kStreamName); }, 30000)) << "the stream is gone";
}

TEST(SpectrumWithoutServer, SaysNoSoundServerAnswers)
{
    QTemporaryDir dir;
    // The socket path lies in a new, empty directory, so nothing answers there even if the machine
    // runs a sound server.
    PulseSystemAudioTapProvider nowhere(QStringLiteral("unix:") + dir.filePath(QStringLiteral("no-server")));
    MediaSpectrumStore store([&] { return std::make_unique<SystemAudioSpectrumCapture>(nowhere); });
    store.start();
    ASSERT_TRUE(pumpUntil([&] { return !store.errorMessage().isEmpty(); }, 30000));
    EXPECT_EQ(store.errorMessage(),
              QStringLiteral("No sound server answers. Start PulseAudio or PipeWire to see the spectrum."));
    EXPECT_FALSE(store.isRunning());
}
