#pragma once
// The real rails over a fixture's model on the test's X server, each display's panel a real
// window, for the panel's tests on the display.

#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "tests/App/Model/ModelFixture.h"

#include <memory>

namespace korvel::test {

struct X11Rails {
    // The panels blur behind their glass through `blur` when given. Without an X server `rails`
    // stays null.
    explicit X11Rails(BackgroundBlur* blur = nullptr)
    {
        if (server)
            rails = std::make_unique<KorvelRails>(
                *fixture.model, displays, *server,
                [this, blur] { return std::make_unique<KorvelPanel>(*server, blur); }, KorvelRailController::Environment{});
    }

    ModelFixture fixture;
    KorvelDisplayPreferences displays{fixture.defaults};
    std::unique_ptr<X11DisplayServer> server = X11DisplayServer::open();
    std::unique_ptr<KorvelRails> rails;
};

} // namespace korvel::test
