/*
 * Ties the clipboard entry kinds to their stored text through one table that both conversions
 * search, so a new kind needs one more row there.
 */
#include "Storage/ClipboardEntryKind.h"

#include <array>
#include <utility>

namespace korvel {

namespace {

constexpr std::array<std::pair<ClipboardEntryKind, const char*>, 4> kRawValues{{
    {ClipboardEntryKind::Text, "text"},
    {ClipboardEntryKind::Link, "link"},
    {ClipboardEntryKind::File, "file"},
    {ClipboardEntryKind::Image, "image"},
}};

} // namespace

QString rawValue(ClipboardEntryKind kind)
{
    for (const auto& [value, raw] : kRawValues)
        if (value == kind)
            return QString::fromLatin1(raw);
    return {};
}

// The comparison is case-sensitive, so "Text" gives nullopt.
std::optional<ClipboardEntryKind> clipboardEntryKindFromRawValue(QStringView raw)
{
    for (const auto& [value, name] : kRawValues)
        if (raw == QLatin1String(name))
            return value;
    return std::nullopt;
}

} // namespace korvel
