#pragma once
// Logging goes to subsystem "app.korvel.mac"; each area declares its own category,
// named "app.korvel.mac.<Category>".

#include <QLoggingCategory>

#define KORVEL_LOG_SUBSYSTEM "app.korvel.mac"

// In a header: KORVEL_DECLARE_LOG(lcCalendar)
// In one source file: KORVEL_DEFINE_LOG(lcCalendar, "Calendar")
#define KORVEL_DECLARE_LOG(name) Q_DECLARE_LOGGING_CATEGORY(name)
#define KORVEL_DEFINE_LOG(name, category) Q_LOGGING_CATEGORY(name, KORVEL_LOG_SUBSYSTEM "." category)

KORVEL_DECLARE_LOG(lcApp)
KORVEL_DECLARE_LOG(lcStorage)
