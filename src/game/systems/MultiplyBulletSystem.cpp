/*
 * Turns a ball's contact with a multiplier into extra balls taken from the pool. For each touching
 * ball, Run plays the burst, places the copies at the ball's multiply points, then reports the
 * number really made to the trace and the label. Copies take over the source's ricochet count and
 * are activated last, once their place and data are set.
 */
#include "game/systems/MultiplyBulletSystem.h"

#include "game/Feedback.h"
#include "game/pools/BulletPool.h"
#include "game/systems/MultiplyLabelSystem.h"
#include "platform/audio/Audio.h"
#include "platform/render/components/MeshRenderer.h"
#include "views/EntityRef.h"

namespace game {

void MultiplyBulletSystem::Run() {
    // Tested once, before the loop, so it limits when multiplying may start and not the final
    // total: with 19 balls out, a multiplier of 5 can still bring the number to 22.
    if (_gamePlayState.IsEmpty() || _bullet.IsEmpty() || _bulletAmount.Count() >= MaxBalls) return;
    for (ecs::Entity ball : _bullet) {
        const ecs::Entity multiplier = _bullet.Get<views::Triggered>(ball).Other;
        if (!multiplier.IsAlive()) continue;
        const Multiply* multiply = multiplier.TryGet<Multiply>();
        // A ball can be triggered by other things as well; those have no Multiply and are passed
        // over.
        if (!multiply) continue;
        const int amount = multiply->MultiplyAmount;
        MultiplyLabel* label = multiplier.TryGet<MultiplyLabel>();
        if (auto* effect = _bullet.Get<BulletVFX>(ball).Multiply.TryGet()) {
            // The burst is the multiplier's colour: the copies come out of it.
            if (label) effect->StartColor = label->Tint;
            effect->Play();
        }

        const BulletTag& source = _bullet.Get<BulletTag>(ball);
        platform::scene::Transform* sourceTransform = source.Transform.TryGet();
        const int sourceCount = _bullet.Get<Ricochet>(ball).Count;
        int copies = 0;
        // Points are used from index 1, and index 0 is left out. An amount of 5 runs i from 1 to 3
        // for three copies, while 2 or less makes none.
        for (int i = 1; i <= amount - 2; ++i) {
            // Too few points end the loop early: with three points, an amount of 5 yields only two
            // copies.
            if (static_cast<std::size_t>(i) >= source.MultiplyPoints.size()) break;
            const platform::scene::Transform* point =
                source.MultiplyPoints[static_cast<std::size_t>(i)].TryGet();
            if (!point || !sourceTransform) break;
            for (ecs::Entity p : _pool) {
                BulletPool* pool = _pool.Get<PoolBullet>(p).BulletPool;
                platform::scene::GameObject* copy = pool ? pool->GetBullet() : nullptr;
                if (!copy) continue;
                const auto* ref = copy->TryGetComponent<views::EntityRef>();
                if (!ref || !ref->Entity.IsAlive()) continue;
                const ecs::Entity copyEntity = ref->Entity;
                // The marker stores the point's local position, whereas the object itself is
                // placed by world position before it gets its parent.
                _world->Get<MultiplyBullet>(copyEntity).Position = point->GetLocalPosition();
                copy->GetTransform().SetPosition(point->GetPosition());
                copy->GetTransform().SetParent(sourceTransform, true);
                // Inherited so that a copy does not begin with a fresh ricochet count.
                _world->Get<Ricochet>(copyEntity).Count = sourceCount;
                // From here on the copy counts as a ball in play for the MaxBalls filter.
                _world->Remove<InPool>(copyEntity);
                copy->SetActive(true);
                // Each copy comes out in the multiplier's colour and fades to its own.
                if (label)
                    if (auto* look = copy->TryGetComponent<platform::render::components::MeshRenderer>())
                        look->Flash(0.35f, label->Tint);
                ++copies;
            }
        }
        TraceMultiply(multiplier.Has<Gate>(), amount, copies);
        if (label) MultiplyLabelSystem::Show(*label, copies);
        // Higher with every ball out, so a volley of copies climbs.
        const float pitch = platform::audio::RisingPitch(static_cast<int>(_bulletAmount.Count()), MaxBalls);
        platform::audio::Audio::Get().Play(platform::audio::SoundEffect::Multiply, {.Pitch = pitch});
    }
}

} // namespace game
