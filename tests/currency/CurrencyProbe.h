#pragma once
// A provider for currency tests, listed after the currency provider: its system records the facade
// it was given and how many change signals it saw at each run.

#include "core/ISystemsProvider.h"
#include "currency/CurrencyComponents.h"
#include "currency/WalletsFacade.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ConfigAsset.h"

#include <memory>
#include <vector>

namespace currencytest {

struct ProbeRecord {
    currency::WalletsFacade* Facade = nullptr;
    std::vector<std::uint32_t> Signals; ///< per run
};

inline ProbeRecord& Probe() {
    static ProbeRecord record;
    return record;
}

class ProbeSystem final : public ecs::IInitSystem, public ecs::IRunSystem {
public:
    void Inject(ecs::Injector& in) override { in.Filter(_signals).Service(_wallets); }
    void Init() override { Probe().Facade = _wallets; }
    void Run() override { Probe().Signals.push_back(_signals.Count()); }

private:
    ecs::Filter<ecs::Inc<currency::CurrencyChangedSignal>> _signals;
    currency::WalletsFacade* _wallets = nullptr;
};

class ProbeProvider final : public platform::scene::ConfigAsset, public core::ISystemsProvider {
public:
    std::unique_ptr<ecs::Systems> GetSystems(ecs::World& world, ecs::Systems&, ecs::Systems&) override {
        auto systems = std::make_unique<ecs::Systems>(world, "Probe");
        systems->Add<ProbeSystem>();
        return systems;
    }
};

/// Opens the process-wide preferences on a fresh in-memory disk for the life of a test.
class PrefsScope {
public:
    explicit PrefsScope(platform::prefs::MemoryPrefsStorage::Disk initial = {})
        : Disk(std::make_shared<platform::prefs::MemoryPrefsStorage::Disk>(std::move(initial))) {
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>(Disk));
        Probe() = {};
    }
    ~PrefsScope() {
        platform::prefs::Prefs::Get().Open(std::make_unique<platform::prefs::MemoryPrefsStorage>());
    }
    PrefsScope(const PrefsScope&) = delete;
    PrefsScope& operator=(const PrefsScope&) = delete;

    int Stored(const std::string& key) const {
        auto it = Disk->find(key);
        return it == Disk->end() ? -999 : it->second;
    }

    std::shared_ptr<platform::prefs::MemoryPrefsStorage::Disk> Disk;
};

} // namespace currencytest
