/*
 * Checks the two pure text functions behind the update settings: the version line and the
 * footnote. Both get all their input as arguments, including the locale and time zone, so no
 * updater, window or clock is needed.
 */
#include "Updates/KorvelUpdateSettingsText.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using update_settings::FootnoteTone;

TEST(UpdateSettingsText, VersionLineWithUnknownParts)
{
    // Each part falls back by itself: with a version and an empty build, only the brackets read
    // "Unknown".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"1.2.0", "57", "Version 1.2.0 (57)"},
        {"1.2.0", "", "Version 1.2.0 (Unknown)"},
        {"", "", "Version Unknown (Unknown)"},
    };
    for (const auto& [version, build, line] : cases)
        EXPECT_EQ(update_settings::versionLine(QString::fromUtf8(version), QString::fromUtf8(build)),
                  QString::fromUtf8(line));
}

TEST(UpdateSettingsText, FootnoteShowsTheFirstThatApplies)
{
    const QString downloaded =
        QStringLiteral("Downloaded updates install when Korvel quits. You can also choose to restart and install sooner.");
    const QString waiting = QStringLiteral("The update will install after recording and transcription finish.");
    const ReferenceDate checked = ReferenceDate::fromUnixSeconds(1772625600); // 2026-03-04 12:00 UTC
    // A fixed locale and zone keep the expected date text the same on any machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        const char* name;
        std::optional<QString> error;
        bool waiting;
        std::optional<ReferenceDate> lastCheck;
        FootnoteTone tone;
        QStringList lines;
    };
    // The cases run from the highest priority down. The first sets an error, a held install and a
    // last check together, so only the order of precedence can pick the error; each later case
    // takes away the input that won before. The expected time has a narrow no-break space (U+202F)
    // before "PM", which a plain space would not match.
    const Case cases[] = {
        {"the start error hides the rest", QStringLiteral("No feed."), true, checked, FootnoteTone::error, {"No feed."}},
        {"a held install hides the two lines", std::nullopt, true, checked, FootnoteTone::waiting, {waiting}},
        {"with a last check", std::nullopt, false, checked, FootnoteTone::plain,
         {downloaded, QStringLiteral("Last checked Mar 4, 2026, 12:00\u202fPM.")}},
        {"never checked", std::nullopt, false, std::nullopt, FootnoteTone::plain, {downloaded}},
    };
    for (const Case& c : cases) {
        const auto note = update_settings::footnote(c.error, c.waiting, c.lastCheck, english, utc);
        EXPECT_EQ(note.tone, c.tone) << c.name;
        EXPECT_EQ(note.lines, c.lines) << c.name;
    }
}

} // namespace
} // namespace korvel
