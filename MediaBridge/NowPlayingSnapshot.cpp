/*
 * Converts what was read from a player into the flat state sent to the application, then writes
 * that state as a line of JSON. Building fills the text and number fields first and loads the
 * cover last, into the buffer of the previous snapshot. Writing has two routes, chosen by one scan
 * of the artwork: plain Base64 is appended raw behind a serialised head, other text goes through
 * the serialiser with the rest. The string and stream writers share that head, so both give the
 * same bytes.
 */
#include "MediaBridge/NowPlayingSnapshot.h"

#include "MediaBridge/Artwork.h"
#include "MediaBridge/Mpris.h"
#include "MediaBridge/PlayerReading.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace korvel::media {
namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

// A missing key and a value that busString gives nothing for both come out as an empty string.
std::string stringOr(const BusDict& dict, std::string_view key)
{
    const BusValue* value = busFind(dict, key);
    return value ? busString(*value).value_or(std::string()) : std::string();
}

// xesam:artist is a list of names; a single string is taken as it is.
std::string joinedArtists(const BusDict& metadata)
{
    const BusValue* value = busFind(metadata, "xesam:artist");
    if (!value)
        return {};
    if (const auto* names = std::get_if<std::vector<std::string>>(&value->value)) {
        std::string joined;
        for (const auto& name : *names) {
            // The separator depends on the text so far, so leading empty names add none: "", "A",
            // "B" gives "A, B".
            if (!joined.empty())
                joined += ", ";
            joined += name;
        }
        return joined;
    }
    return busString(*value).value_or(std::string());
}

// An absent time stays absent, so that wireNumber can apply its fallback; 215000000 becomes 215.
std::optional<double> seconds(std::optional<double> microseconds)
{
    if (!microseconds)
        return std::nullopt;
    return *microseconds / kMicrosecondsPerSecond;
}

// Tells only whether the text can stand in JSON unescaped. Length and padding are not checked, and
// an empty text passes.
bool isBase64Text(std::string_view text)
{
    static constexpr auto alphabet = [] {
        std::array<bool, 256> table{};
        for (int character = 0; character < 256; ++character)
            table[character] = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
                               || (character >= '0' && character <= '9') || character == '+' || character == '/'
                               || character == '=';
        return table;
    }();
    bool plain = true;
    // The cast keeps bytes above 127 from becoming negative indexes. The loop has no early exit;
    // the result is gathered in one flag.
    for (const char character : text)
        plain &= alphabet[static_cast<unsigned char>(character)];
    return plain;
}

NowPlayingSnapshot snapshotWithoutArtwork(const PlayerReading* reading, double now)
{
    NowPlayingSnapshot snapshot;
    snapshot.timestampEpoch = now;
    if (!reading)
        return snapshot;
    const BusDict& metadata = reading->metadata();
    snapshot.title = stringOr(metadata, "xesam:title");
    snapshot.artist = joinedArtists(metadata);
    snapshot.album = stringOr(metadata, "xesam:album");
    const BusValue* length = busFind(metadata, "mpris:length");
    snapshot.duration = wireNumber(seconds(length ? busNumber(*length) : std::nullopt), 0);
    snapshot.elapsedTime = wireNumber(seconds(reading->positionMicroseconds()), 0);
    // A position read on its own carries the time of that reading, so elapsedTime and
    // timestampEpoch belong together; otherwise `now` stays.
    if (reading->position)
        snapshot.timestampEpoch = reading->positionReadAt;
    snapshot.playing = reading->playing();
    // A player that is not playing keeps rate 0 whatever it reports; a playing one without a
    // usable Rate gets 1.
    if (snapshot.playing) {
        const BusValue* rate = busFind(reading->player, "Rate");
        snapshot.playbackRate = wireNumber(rate ? busNumber(*rate) : std::nullopt, 1);
    }
    snapshot.sourceName = stringOr(reading->root, "Identity");
    snapshot.bundleIdentifier = stringOr(reading->root, "DesktopEntry");
    // Without a desktop entry the bus name serves: "org.mpris.MediaPlayer2.vlc" gives "vlc".
    if (snapshot.bundleIdentifier.empty() && reading->busName.starts_with(mpris::kNamePrefix))
        snapshot.bundleIdentifier = reading->busName.substr(mpris::kNamePrefix.size());
    return snapshot;
}

// What follows a plain artwork to the end of the line.
constexpr std::string_view kLineTail = "\"}";

// The line, or when the artwork is plain Base64 the line up to it: a cover's text needs no
// escaping, so it goes in as it is rather than through the serialiser character by
// character (megabytes for a large cover).
std::string lineHead(const NowPlayingSnapshot& snapshot, bool plainArtwork)
{
    nlohmann::json object = {
        {"title", snapshot.title},
        {"artist", snapshot.artist},
        {"album", snapshot.album},
        {"elapsedTime", snapshot.elapsedTime},
        {"duration", snapshot.duration},
        {"playbackRate", snapshot.playbackRate},
        {"timestampEpoch", snapshot.timestampEpoch},
        {"playing", snapshot.playing},
        {"sourceName", snapshot.sourceName},
        {"bundleIdentifier", snapshot.bundleIdentifier},
    };
    if (!plainArtwork)
        object["artwork"] = snapshot.artwork;
    // D-Bus strings are valid UTF-8; replacing keeps a line going out should one not be.
    std::string head = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The compact dump ends in the object's brace. Removing it leaves the object open for one more
    // member, which kLineTail closes: {"title":"A"} becomes {"title":"A","artwork":" and then the
    // text. The fields above keep the object from being empty, so the comma is valid.
    if (plainArtwork) {
        head.pop_back(); // the closing brace
        head += R"(,"artwork":")";
    }
    return head;
}

} // namespace

double wireNumber(std::optional<double> value, double fallback)
{
    // The fallback replaces only a missing value: with fallback 1, nothing gives 1 but -2 gives 0.
    // NaN fails the comparison too; JSON has no form for it or for infinity.
    const double number = value.value_or(fallback);
    return std::isfinite(number) && number >= 0 ? number : 0;
}

void buildSnapshot(const PlayerReading* reading, double now, NowPlayingSnapshot& snapshot)
{
    // Moved out first, as the assignment below replaces the whole snapshot and would drop the old
    // buffer.
    std::string artwork = std::move(snapshot.artwork);
    snapshot = snapshotWithoutArtwork(reading, now);
    readArtworkBase64(reading ? stringOr(reading->metadata(), "mpris:artUrl") : std::string(), artwork);
    snapshot.artwork = std::move(artwork);
}

NowPlayingSnapshot buildSnapshot(const PlayerReading* reading, double now)
{
    NowPlayingSnapshot snapshot;
    buildSnapshot(reading, now, snapshot);
    return snapshot;
}

std::string snapshotJson(const NowPlayingSnapshot& snapshot)
{
    const bool plainArtwork = isBase64Text(snapshot.artwork);
    std::string line = lineHead(snapshot, plainArtwork);
    if (plainArtwork) {
        line.reserve(line.size() + snapshot.artwork.size() + kLineTail.size());
        line += snapshot.artwork;
        line += kLineTail;
    }
    return line;
}

bool writeSnapshotLine(std::FILE* stream, const NowPlayingSnapshot& snapshot)
{
    const bool plainArtwork = isBase64Text(snapshot.artwork);
    const std::string head = lineHead(snapshot, plainArtwork);
    // An empty artwork writes 0 of 0 bytes and counts as success.
    const auto put = [stream](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    };
    // The chain stops at the first failure. The flush belongs to the result because buffered
    // writes can succeed before the stream reports an error.
    return put(head) && (!plainArtwork || (put(snapshot.artwork) && put(kLineTail)))
           && std::fputc('\n', stream) != EOF && std::fflush(stream) == 0;
}

} // namespace korvel::media
