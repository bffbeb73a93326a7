#pragma once

#include "currency/WalletType.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/components/UiComponents.h"
#include "ui/AUIEntity.h"

namespace currency {

/// A screen extension writing one wallet's amount into a text label (refreshed by WalletUISystem).
class WalletUI final : public ui::AUIEntity {
public:
    WalletType Wallet = WalletType::Player;
    platform::scene::Ref<platform::ui::components::Text> Text;

    /// Registers this label with the world; the screen entity is not used.
    void Init(ecs::World& world, ecs::Entity screen) override;
    void Fields(platform::scene::FieldVisitor& v) override {
        v.Field("Wallet", Wallet, {0, 2});
        v.Field("Text", Text, platform::scene::Required);
    }

    /// Set once a bad wallet index has been reported, so it is reported once.
    bool _reported = false;
};

} // namespace currency
