import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.LiveTranscript
import ".."

GallerySheet {
    title: "Live transcript: live, long (fade), paused; waiting for the language; unavailable"
    component Panel: RailCard {
        property alias feed: view.feed
        Korvlet.accent: Tokens.dockCoral
        MeetingLiveTranscriptView { id: view; width: 300 }
    }
    Row {
        spacing: 16
        Panel { feed: Samples.liveTranscriptFeed("conversation") }
        Panel { feed: Samples.liveTranscriptFeed("long") }
        Panel { feed: Samples.liveTranscriptFeed("paused") }
    }
    Row {
        spacing: 16
        Panel { feed: Samples.liveTranscriptFeed("waiting") }
        Panel { feed: Samples.liveTranscriptFeed("unavailable") }
    }
}
