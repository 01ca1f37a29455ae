#pragma once
// One snapshot line of the now-playing helper, the decoder that splits the helper's output
// into lines, and the stream that decodes a helper's chunks on a serial worker of its own.

#include "Core/SerialWorker.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

struct MediaSnapshot {
    QString title;
    QString artist;
    QString album;
    QString sourceName;
    QString bundleIdentifier;
    bool playing = false;
    double elapsedTime = 0;    // seconds
    double duration = 0;       // seconds; 0 when unknown
    double playbackRate = 0;
    double timestampEpoch = 0; // seconds since 1970 at which elapsedTime was measured
    QString artwork;           // Base64

    bool operator==(const MediaSnapshot&) const = default;

    // One line without its line feed: a JSON object carrying all eleven keys with their types
    // ("playing" a boolean, the numbers any JSON number); other keys are ignored. Nullopt
    // for anything else.
    static std::optional<MediaSnapshot> decode(const QByteArray& line);
};

// Splits a byte stream at line feeds and decodes each complete line; a bad line costs only
// itself. A line longer than kMaxLineBytes is dropped up to its line feed.
class MediaSnapshotDecoder {
public:
    // Above the largest line the bridge writes (its artwork limit in Base64 plus the rest).
    static constexpr qsizetype kMaxLineBytes = 32 * 1024 * 1024;

    // Calls `onSnapshot` for every complete line of `chunk` that decodes, in order.
    void receive(const QByteArray& chunk, const std::function<void(const MediaSnapshot&)>& onSnapshot);
    qsizetype pendingSize() const { return m_pending.size(); }

private:
    QByteArray m_pending;
    bool m_discarding = false; // the current line passed the cap
};

// Decodes one helper's chunks on `worker` (the supervisor's "app.korvel.media-snapshots");
// `onSnapshot` runs there. A chunk queued before the stream goes is still decoded, so a
// new helper gets a new stream and never continues an old helper's unfinished line.
class MediaSnapshotStream {
public:
    static constexpr char kWorkerName[] = "app.korvel.media-snapshots";

    // `worker` must outlive the stream.
    MediaSnapshotStream(SerialWorker& worker, std::function<void(const MediaSnapshot&)> onSnapshot);
    // Queues `chunk` and returns at once.
    void receive(QByteArray chunk);

private:
    struct State;
    SerialWorker& m_worker;
    std::shared_ptr<State> m_state;
};

} // namespace korvel
