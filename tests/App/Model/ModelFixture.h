#pragma once
// A model on fake stores, in-memory defaults and a hand-set clock.

#include "App/Model/KorvelModel.h"
#include "Core/UserDefaults.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/App/Model/FakeStores.h"

#include <functional>

namespace korvel::test {

struct ModelFixture {
    // `prepare` sets the fakes' state before the model is built.
    explicit ModelFixture(const std::function<void(FakeStoreFactory&)>& prepare = {})
    {
        auto factory = std::make_unique<FakeStoreFactory>();
        stores = factory.get();
        if (prepare)
            prepare(*factory);
        model = std::make_unique<KorvelModel>(defaults, std::move(factory), clock);
    }

    KorvelPreferences& preferences() const { return model->preferences(); }

    MemoryUserDefaults defaults;
    ManualClock clock{ReferenceDate{760000000}};
    FakeStoreFactory* stores = nullptr;
    std::unique_ptr<KorvelModel> model;
};

} // namespace korvel::test
