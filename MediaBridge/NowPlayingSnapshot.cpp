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
            if (!joined.empty())
                joined += ", ";
            joined += name;
        }
        return joined;
    }
    return busString(*value).value_or(std::string());
}

std::optional<double> seconds(std::optional<double> microseconds)
{
    if (!microseconds)
        return std::nullopt;
    return *microseconds / kMicrosecondsPerSecond;
}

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
    for (const char character : text)
        plain &= alphabet[static_cast<unsigned char>(character)];
    return plain;
}

} // namespace

double wireNumber(std::optional<double> value, double fallback)
{
    const double number = value.value_or(fallback);
    return std::isfinite(number) && number >= 0 ? number : 0;
}

NowPlayingSnapshot buildSnapshot(const PlayerReading* reading, double now)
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
    if (reading->position)
        snapshot.timestampEpoch = reading->positionReadAt;
    snapshot.playing = reading->playing();
    if (snapshot.playing) {
        const BusValue* rate = busFind(reading->player, "Rate");
        snapshot.playbackRate = wireNumber(rate ? busNumber(*rate) : std::nullopt, 1);
    }
    snapshot.sourceName = stringOr(reading->root, "Identity");
    snapshot.bundleIdentifier = stringOr(reading->root, "DesktopEntry");
    if (snapshot.bundleIdentifier.empty() && reading->busName.starts_with(mpris::kNamePrefix))
        snapshot.bundleIdentifier = reading->busName.substr(mpris::kNamePrefix.size());
    snapshot.artwork = artworkBase64(stringOr(metadata, "mpris:artUrl"));
    return snapshot;
}

std::string snapshotJson(const NowPlayingSnapshot& snapshot)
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
    // A cover's Base64 text needs no escaping, so it is appended as it is rather than run
    // through the serialiser character by character (megabytes for a large cover).
    const bool plainArtwork = isBase64Text(snapshot.artwork);
    if (!plainArtwork)
        object["artwork"] = snapshot.artwork;
    // D-Bus strings are valid UTF-8; replacing keeps a line going out should one not be.
    std::string line = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (plainArtwork) {
        line.pop_back(); // the closing brace
        line.reserve(line.size() + snapshot.artwork.size() + 14);
        line += R"(,"artwork":")";
        line += snapshot.artwork;
        line += "\"}";
    }
    return line;
}

bool writeSnapshotLine(std::FILE* stream, const NowPlayingSnapshot& snapshot)
{
    const std::string json = snapshotJson(snapshot);
    return std::fwrite(json.data(), 1, json.size(), stream) == json.size() && std::fputc('\n', stream) != EOF
           && std::fflush(stream) == 0;
}

} // namespace korvel::media
