#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

namespace korvel::test {

// True inside the test command (scripts/with-test-services.sh), which has started the X server,
// the session bus and the sound server and checked that each answers.
inline bool testServicesStarted() { return qEnvironmentVariableIsSet("KORVEL_TEST_SERVICES"); }

} // namespace korvel::test

// A test that needs a service (X server, window manager, xdotool, session bus, sound server) it
// does not find: outside the test command it skips with `reason`; inside it, where the service
// was started and checked, its absence is a fault and the test fails.
#define KORVEL_SKIP_WITHOUT_SERVICE(reason)                                                                        \
    do {                                                                                                           \
        if (::korvel::test::testServicesStarted())                                                                 \
            FAIL() << "the test services are running, yet this test cannot use them: " << (reason);               \
        GTEST_SKIP() << (reason);                                                                                  \
    } while (false)
