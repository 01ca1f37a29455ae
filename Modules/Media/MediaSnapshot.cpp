/*
 * Turns the helper's raw output chunks into MediaSnapshot values. The stream posts each chunk to
 * its worker, where the decoder joins pieces into lines and hands each full line to decode(),
 * which takes it whole or not at all. The unfinished line and the discarding flag last between
 * calls, so a line may span several chunks.
 */
#include "Modules/Media/MediaSnapshot.h"

#include "Core/Json.h"

namespace korvel {

namespace {

// Writes `into` only on a match; a missing key, a JSON null or another type returns false and
// leaves it as it was.
bool readString(const Json& object, const char* key, QString& into)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return false;
    into = toQString(it->get_ref<const std::string&>());
    return true;
}

bool readNumber(const Json& object, const char* key, double& into)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return false;
    into = it->get<double>();
    return true;
}

} // namespace

std::optional<MediaSnapshot> MediaSnapshot::decode(const QByteArray& line)
{
    const std::optional<Json> json = parseJson(line);
    if (!json || !json->is_object())
        return std::nullopt;
    MediaSnapshot s;
    const auto playing = json->find("playing");
    // The test against end() must come before is_boolean(), because an end iterator can't be
    // dereferenced. Fields already filled when a later one fails are dropped along with `s`.
    if (!readString(*json, "title", s.title) || !readString(*json, "artist", s.artist)
        || !readString(*json, "album", s.album) || !readString(*json, "sourceName", s.sourceName)
        || !readString(*json, "bundleIdentifier", s.bundleIdentifier) || playing == json->end()
        || !playing->is_boolean() || !readNumber(*json, "elapsedTime", s.elapsedTime)
        || !readNumber(*json, "duration", s.duration) || !readNumber(*json, "playbackRate", s.playbackRate)
        || !readNumber(*json, "timestampEpoch", s.timestampEpoch) || !readString(*json, "artwork", s.artwork))
        return std::nullopt;
    s.playing = playing->get<bool>();
    return s;
}

void MediaSnapshotDecoder::receive(const QByteArray& chunk,
                                   const std::function<void(const MediaSnapshot&)>& onSnapshot)
{
    qsizetype cursor = 0;
    while (cursor < chunk.size()) {
        const qsizetype feed = chunk.indexOf('\n', cursor);
        const qsizetype end = feed < 0 ? chunk.size() : feed;
        if (!m_discarding) {
            // The size is tested before appending, so m_pending never grows past the cap; a line
            // of exactly kMaxLineBytes, its line feed not counted, is still kept.
            if (m_pending.size() + (end - cursor) > kMaxLineBytes) {
                m_pending.clear();
                m_discarding = true;
            } else {
                m_pending.append(chunk.constData() + cursor, end - cursor);
            }
        }
        // The line goes on in the next chunk, so m_pending or the discarding flag must survive
        // this return.
        if (feed < 0)
            return;
        if (!m_discarding) {
            if (auto snapshot = MediaSnapshot::decode(m_pending))
                onSnapshot(*snapshot);
        }
        // The line feed closes a kept or a dropped line alike. With "x" pending, the chunk "y\nz"
        // decodes "xy" and leaves "z" pending.
        m_pending.clear();
        m_discarding = false;
        cursor = feed + 1;
    }
}

struct MediaSnapshotStream::State {
    MediaSnapshotDecoder decoder;
    std::function<void(const MediaSnapshot&)> onSnapshot;
};

MediaSnapshotStream::MediaSnapshotStream(SerialWorker& worker, std::function<void(const MediaSnapshot&)> onSnapshot)
    : m_worker(worker), m_state(std::make_shared<State>())
{
    m_state->onSnapshot = std::move(onSnapshot);
}

void MediaSnapshotStream::receive(QByteArray chunk)
{
    // The task holds a share of the state and not `this`, so a queued chunk can still be decoded
    // after the stream is destroyed.
    m_worker.post([state = m_state, chunk = std::move(chunk)] { state->decoder.receive(chunk, state->onSnapshot); });
}

} // namespace korvel
