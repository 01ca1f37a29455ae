#pragma once
// Helpers the locale formatters share: the ICU locale id of a QLocale and UTF-16 hand-over.
// Only for the sources of this folder; the header names no ICU type.

#include <QLocale>
#include <QString>

#include <string>

namespace korvel::icu {

// "de_DE", "zh_Hans_CN", "sr_Latn_RS": the ICU id of `locale`.
std::string localeID(const QLocale& locale);

} // namespace korvel::icu
