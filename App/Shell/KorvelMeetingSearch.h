#pragma once
// The meeting search window and the question model it asks with: made on first use and kept
// for the life of the process. The window is raised through the window manager, so
// focus-stealing prevention lets a window opened by the hot key through.

#include <memory>

namespace korvel {

class BackgroundBlur;
class DesktopWindows;
class KorvelModel;
class LanguageIdentifier;
class MeetingAskModel;
class MeetingSearchController;

class KorvelMeetingSearch {
public:
    // Everything given outlives the search.
    KorvelMeetingSearch(KorvelModel& model, DesktopWindows& windows, BackgroundBlur& blur,
                        std::shared_ptr<const LanguageIdentifier> languages);
    ~KorvelMeetingSearch();
    KorvelMeetingSearch(const KorvelMeetingSearch&) = delete;
    KorvelMeetingSearch& operator=(const KorvelMeetingSearch&) = delete;

    MeetingSearchController& controller();

private:
    KorvelModel& m_model;
    DesktopWindows& m_windows;
    BackgroundBlur& m_blur;
    std::shared_ptr<const LanguageIdentifier> m_languages;
    // Before the controller, whose window asks with it.
    std::unique_ptr<MeetingAskModel> m_ask;
    std::unique_ptr<MeetingSearchController> m_controller;
};

} // namespace korvel
