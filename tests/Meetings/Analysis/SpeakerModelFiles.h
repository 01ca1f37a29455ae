#pragma once
// Speaker-model files made up by a test: an engine kind whose table lists them, their
// contents, and a way to lay them out in a folder or serve them.

#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "tests/support/LoopbackModelServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace korvel::test {

struct GeneratedSpeakerModel {
    SpeakerEngineKind kind;
    std::map<QString, QByteArray> contents;

    // Files of distinct sizes; the engine loads into `load` (a default engine finding nothing).
    static GeneratedSpeakerModel make(const QStringList& names, SpeakerEngineKind::Loader load = {})
    {
        GeneratedSpeakerModel model;
        model.kind.name = QStringLiteral("test");
        model.kind.revision = QStringLiteral("0123abcd");
        model.kind.load = std::move(load);
        int index = 0;
        for (const QString& name : names) {
            QByteArray bytes;
            for (int i = 0; i < 100 + 37 * index; ++i)
                bytes.append(char((i * 7 + index) & 0xff));
            ++index;
            model.contents[name] = bytes;
            model.kind.files.push_back({name, bytes.size(), MeetingSpeakerDiarizer::digest(bytes)});
        }
        return model;
    }

    void writeTo(const QString& directory) const
    {
        for (const auto& [name, bytes] : contents) {
            const QString path = QDir(directory).filePath(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(bytes);
        }
    }
};

// A reply of raw bytes.
inline LoopbackModelServer::Reply served(QByteArray body, int status = 200)
{
    LoopbackModelServer::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

} // namespace korvel::test
