/*
 * Checks which media player on the bus counts as the current one, and what the list knows about
 * each. The tests feed a PlayerList the events a bus connection would bring: a listing of names,
 * owners, statuses and change notices. They then ask for nowPlaying, or for the owners and the
 * players still to be probed. No bus is involved, so the order of the calls is the whole input.
 */
#include "MediaBridge/PlayerList.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvel::media {
namespace {

const std::string kMusic = "org.mpris.MediaPlayer2.music";
const std::string kVideo = "org.mpris.MediaPlayer2.video";
const std::string kBrowser = "org.mpris.MediaPlayer2.browser.instance42";

TEST(PlayerList, ChoosesThePlayerThatStartedPlayingLast)
{
    // The events run on an empty list and expected is what nowPlaying returns after the last of
    // them.
    struct Case {
        const char* name;
        std::function<void(PlayerList&)> events;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"no players", [](PlayerList&) {}, std::nullopt},
        {"only non-players and playerctld",
         [](PlayerList& list) {
             // A player's name needs the prefix, a dot and something after it, so the bare prefix
             // and MediaPlayer2Extra both drop out. playerctld has the right form and is left out
             // by name.
             list.setListed({"org.freedesktop.DBus", "org.mpris.MediaPlayer2.playerctld", "org.mpris.MediaPlayer2",
                             "org.mpris.MediaPlayer2Extra"});
         },
         std::nullopt},
        {"first listed when nothing is known",
         [](PlayerList& list) { list.setListed({"org.kde.kwin", kMusic, kVideo}); }, kMusic},
        {"the one playing",
         [](PlayerList& list) {
             list.setListed({kMusic, kVideo});
             list.statusSeen(kMusic, "Paused");
             list.statusSeen(kVideo, "Playing");
         },
         kVideo},
        {"the one that started last, while both play",
         [](PlayerList& list) {
             // The browser starts first and the music second. The browser's later Playing follows
             // Playing, so it does not move ahead; a list that took each Playing report as a start
             // would answer kBrowser.
             list.setListed({kMusic, kVideo, kBrowser});
             list.statusSeen(kBrowser, "Playing");
             list.statusSeen(kMusic, "Playing");
             list.changed(kBrowser);
             list.statusSeen(kBrowser, "Playing"); // still playing: not a new start
         },
         kMusic},
        {"the most recently changed when none plays",
         [](PlayerList& list) {
             // Music was the last to play, but nothing plays at the end, so the last changed call
             // decides, and that one is for kVideo.
             list.setListed({kMusic, kVideo});
             list.statusSeen(kMusic, "Playing");
             list.statusSeen(kVideo, "Paused");
             list.changed(kVideo);
             list.statusSeen(kMusic, "Paused");
             list.changed(kMusic);
             list.changed(kVideo);
         },
         kVideo},
        {"a player that went away",
         [](PlayerList& list) {
             list.setListed({kMusic, kVideo});
             list.statusSeen(kVideo, "Playing");
             // An empty new owner means the name has left the bus. The Playing status goes with
             // it, and the choice falls back to the first listed player.
             list.ownerChanged(kVideo, "");
         },
         kMusic},
        {"a player that came later and plays",
         [](PlayerList& list) {
             list.setListed({kMusic});
             list.statusSeen(kMusic, "Playing");
             // The name was not in the listing: gaining an owner is enough to add it.
             list.ownerChanged(kBrowser, ":1.9");
             list.statusSeen(kBrowser, "Playing");
         },
         kBrowser},
        {"a new listing keeps what is known",
         [](PlayerList& list) {
             list.setListed({kMusic, kVideo});
             list.statusSeen(kVideo, "Playing");
             // kBrowser now comes first and kMusic is gone, yet kVideo wins because its Playing
             // status outlives the second listing.
             list.setListed({kBrowser, kVideo});
         },
         kVideo},
    };
    for (const auto& [name, events, expected] : cases) {
        PlayerList list;
        events(list);
        EXPECT_EQ(list.nowPlaying(), expected) << name;
    }
}

TEST(PlayerList, TracksOwnersAndWhoStillNeedsAProbe)
{
    PlayerList list;
    list.setListed({kMusic, kVideo});
    // Players come back in the order they were listed.
    EXPECT_EQ(list.unprobed(), (std::vector<std::string>{kMusic, kVideo}));
    list.ownerSeen(kMusic, ":1.4");
    EXPECT_FALSE(list.allOwnersKnown());
    list.ownerSeen(kVideo, ":1.5");
    EXPECT_TRUE(list.allOwnersKnown());
    list.statusSeen(kMusic, "Paused");
    // A failed probe counts as an answer, so kVideo is not asked again.
    list.probeFailed(kVideo);
    EXPECT_TRUE(list.unprobed().empty());
    EXPECT_EQ(list.playerOwnedBy(":1.4"), kMusic);

    // A new owner is a new player: its owner is known, its status is not.
    list.ownerChanged(kMusic, ":1.8");
    EXPECT_EQ(list.playerOwnedBy(":1.4"), std::nullopt);
    EXPECT_EQ(list.playerOwnedBy(":1.8"), kMusic);
    // kVideo is missing here because its failed probe still stands; the change of owner reset
    // kMusic alone.
    EXPECT_EQ(list.unprobed(), std::vector<std::string>{kMusic});
    // An empty owner matches no player.
    EXPECT_EQ(list.playerOwnedBy(""), std::nullopt);
}

} // namespace
} // namespace korvel::media
