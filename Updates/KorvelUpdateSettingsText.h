#pragma once
// The texts of the About page: the version line and the status footnote.

#include "Core/ReferenceDate.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace korvel::update_settings {

// "Version 1.2.0 (57)"; a missing version or build number reads "Unknown".
QString versionLine(const QString& version, const QString& buildNumber);

enum class FootnoteTone { error, waiting, plain };

struct Footnote {
    FootnoteTone tone = FootnoteTone::plain;
    QStringList lines;
};

// The first that applies: the updater's start error; the line about an install waiting for
// recording and transcription; else the line about downloaded updates, with the last check
// (abbreviated date, short time) when there was one.
Footnote footnote(const std::optional<QString>& startupError, bool isWaitingForRecording,
                  std::optional<ReferenceDate> lastCheck, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace korvel::update_settings
