#pragma once
// The settings window's pages, and the names of its controls that other windows quote
// (the welcome guide names the login item's switch and its tab).

#include <QString>

#include <array>
#include <optional>

namespace korvel {

namespace settings_pages {
// The pages in tab order; a page's key names its measured height and its plates.
enum class Page { korvlets, behavior, feedback, transcription, about };
inline constexpr std::array allPages{Page::korvlets, Page::behavior, Page::feedback, Page::transcription,
                                     Page::about};
QString key(Page page);
QString title(Page page);
// The tab's symbol in the icon table.
QString symbol(Page page);
// The page whose key is exactly `key`.
std::optional<Page> fromKey(const QString& key);
} // namespace settings_pages

namespace settings_names {
// The Startup group's switch of the login item, on the Activity page.
QString openAtLoginLabel();
} // namespace settings_names

} // namespace korvel
