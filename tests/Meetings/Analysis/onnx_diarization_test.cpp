/*
 * Takes the ONNX speaker engine through its whole life: a small network is generated with Python,
 * served over loopback HTTP, installed by the diarizer and run on synthesized speech. The order
 * matters, since the test first shows that processing fails before installation, then installs,
 * processes, and finally overwrites the installed file to see both ways a bad network is reported.
 * The network's weights are random, so the checks concern the form of the spans and not who spoke.
 */
#include "Core/KorvelError.h"
#include "Meetings/Analysis/OnnxDiarizationEngine.h"
#include "tests/Meetings/Analysis/SpeakerModelFiles.h"
#include "tests/support/SpeechFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

using namespace korvel;

namespace {

// A [1, 24000] → [1, 8] network of one fixed random matrix, opset 11.
const char kMakeNetwork[] = R"(
import sys
import numpy as np
from onnx import TensorProto, helper, numpy_helper, save
weights = (np.random.default_rng(7).standard_normal((24000, 8)) / 150).astype(np.float32)
graph = helper.make_graph(
    [helper.make_node("MatMul", ["audio", "weights"], ["embedding"])], "speaker",
    [helper.make_tensor_value_info("audio", TensorProto.FLOAT, [1, 24000])],
    [helper.make_tensor_value_info("embedding", TensorProto.FLOAT, [1, 8])],
    [numpy_helper.from_array(weights, "weights")])
save(helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)]), sys.argv[1])
)";

// A file that cannot be opened reads as empty, so the caller's check for an empty result covers
// both cases.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(OnnxDiarizationEngine, InstallsTheNetworkFromTheServerAndSeparatesSpeech)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("make_network.py"));
    {
        // The inner scope closes the file, which writes out buffered data before Python reads the
        // script.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kMakeNetwork);
    }
    const QString networkPath = dir.filePath(QStringLiteral("served.onnx"));
    // Needs python3 at this path with numpy and onnx; without them the test stops here.
    ASSERT_TRUE(test::runTool(QStringLiteral("/usr/bin/python3"), {script, networkPath}));
    const QByteArray network = readAll(networkPath);
    ASSERT_FALSE(network.isEmpty());

    test::LoopbackModelServer server;
    // The path is the base address given below, then the revision "r1", then the file name.
    server.script("/models/r1/speaker-embedding.onnx", {test::served(network)});
    // Size and digest are taken from the very bytes the server hands out, so the installation can
    // match them.
    const SpeakerEngineKind kind =
        OnnxDiarizationEngine::kind(QStringLiteral("r1"), network.size(), MeetingSpeakerDiarizer::digest(network));
    MeetingSpeakerDiarizer diarizer(kind, dir.filePath(QStringLiteral("MeetingModels/onnx-r1")),
                                    QUrl(QStringLiteral("http://127.0.0.1:%1/models/").arg(server.port())));
    const QString track = test::makeSpeechTrack(
        dir.path(), QStringLiteral("talk"),
        {{0.6, QStringLiteral("Good morning everyone, let us look at the budget for the next quarter."),
          QStringLiteral("slt")},
         {0.6, QStringLiteral("I think the marketing numbers are a little higher than we planned."),
          QStringLiteral("awb")}});
    EXPECT_EQ(diarizer.engine().name, QStringLiteral("onnx"));
    EXPECT_FALSE(diarizer.isInstalled());
    EXPECT_THROW(diarizer.process(track, std::nullopt, [](double) {}), Failure<MeetingSpeakerDiarizerError>);

    std::vector<double> reports;
    diarizer.install([&](double fraction) { reports.push_back(fraction); });
    // The single file is reported once, as complete; a further report in between would fail this
    // comparison.
    EXPECT_EQ(reports, std::vector<double>{1.0});
    EXPECT_TRUE(diarizer.isInstalled());

    // The 2 caps the number of speakers. Fewer may be found, because a random network need not
    // tell the two voices apart.
    const QList<MeetingSpeakerSpan> spans = diarizer.process(track, 2, [](double) {});
    ASSERT_FALSE(spans.isEmpty());
    std::set<QString> speakers;
    for (const MeetingSpeakerSpan& span : spans) {
        speakers.insert(span.speakerID);
        // The first utterance is set up with 0.6, and 0.4 leaves some tolerance for where speech
        // is detected.
        EXPECT_GE(span.start, 0.4);
        EXPECT_LT(span.start, span.end);
    }
    EXPECT_LE(speakers.size(), 2u);
    // The earliest span gets the first label, whichever voice it holds.
    EXPECT_EQ(spans.first().speakerID, QStringLiteral("speaker-1"));

    // A file that is not a network fails to load with its own error.
    QFile damaged(QDir(diarizer.directory()).filePath(OnnxDiarizationEngine::networkFileName()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same length as the real network, so the size alone cannot give the damage away. The
    // earlier successful run does not help either: processing must notice the changed file.
    damaged.write(QByteArray(network.size(), 'x'));
    damaged.close();
    EXPECT_THROW(diarizer.process(track, 2, [](double) {}), Failure<MeetingSpeakerDiarizerError>);
    // With an empty file list there is no size or digest to compare, so the damaged bytes reach
    // the loader and the error comes from there.
    const SpeakerEngineKind unchecked{kind.name, kind.revision, {}, kind.load};
    EXPECT_THROW(MeetingSpeakerDiarizer(unchecked, diarizer.directory()).process(track, 2, [](double) {}), KorvelError);
}
