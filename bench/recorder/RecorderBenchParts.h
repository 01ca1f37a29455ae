#pragma once
// What the recorder's benches share: the Qt application they run in and a clip's transcript.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace korvel::bench {

// The application, made at the first call.
inline QCoreApplication& recorderBenchApplication()
{
    static int argc = 1;
    static char name[] = "recorder_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// About five minutes of speech: 750 words.
inline QString recorderBenchTranscript(int seed)
{
    static const QStringList words = QStringLiteral(
        "budget review quarterly plan team launch customer feedback design meeting notes follow schedule "
        "product market release roadmap hiring travel invoice contract summary")
                                         .split(QLatin1Char(' '));
    QStringList text;
    for (int i = 0; i < 750; ++i)
        text << words[(i * 7 + seed) % words.size()];
    return text.join(QLatin1Char(' '));
}

} // namespace korvel::bench
