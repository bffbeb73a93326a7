/*
 * Writes the first RoundResult into the panels that match it, by ForWin and by an active screen. A
 * new serial restarts a panel's clock, and later runs advance it by DeltaTime. Loss panels get
 * their final text straight away; win panels work out coins, stars and scale from the elapsed
 * time, so the view needs no state beyond its serial and Elapsed.
 */
#include "progression/ResultPanelSystem.h"

#include "progression/ResultPanel.h"
#include "progression/detail/WriteText.h"
#include "ui/ScreenComponents.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace progression {

namespace {

using detail::WriteText;

// A star lights at these seconds into the count-up, one after the other.
float StarTime(int index, float countUp) {
    // With a countUp of 2 seconds, indices 0, 1 and 2 give 0.5, 1.1 and 1.7; Run also asks for
    // index 3, which gives 2.3, to decide when a panel is finished.
    return countUp * (0.25f + 0.3f * static_cast<float>(index));
}

} // namespace

void ResultPanelSystem::Run() {
    if (_views.IsEmpty() || _results.IsEmpty()) return;
    const RoundResult& result = _results.Get<RoundResult>(_results.GetEntity(0));
    const float countUp = _config ? _config->CountUpTime : 0.0f;
    for (ecs::Entity e : _views) {
        ResultPanelView& view = _views.Get<ResultPanelView>(e);
        ResultPanel* panel = view.View.TryGet();
        if (!panel || panel->ForWin != result.Won) continue;
        const auto* screen =
            _world->IsAlive(view.Screen) ? _world->TryGet<ui::UIScreen>(view.Screen) : nullptr;
        if (!screen || !screen->Active) continue;
        if (view.ShownSerial != result.Serial) {
            view.ShownSerial = result.Serial;
            // The run that first sees a result shows time 0, without adding the frame's delta.
            view.Elapsed = 0.0f;
        } else if (view.Elapsed > countUp + StarTime(3, countUp)) {
            // With a countUp of 2 this is reached once Elapsed passes 2 + 2.3 = 4.3 seconds.
            continue; // done: the labels keep their last text
        } else {
            view.Elapsed += _time ? _time->DeltaTime : 0.0f;
        }

        if (!result.Won) {
            WriteText(panel->Progress, "{} of {} defeated", result.Killed, result.Total);
            // Integer division rounds the share down, so 837 per mille reads 83%. A new best is
            // tested first, then a win, which outranks a share.
            if (result.NewBest)
                WriteText(panel->Best, "New best: {}%", result.BestPermille / 10);
            else if (result.BestStars > 0)
                WriteText(panel->Best, "Best: won with {} {}", result.BestStars,
                          result.BestStars == 1 ? "star" : "stars");
            else if (result.BestPermille > 0)
                WriteText(panel->Best, "Best: {}%", result.BestPermille / 10);
            else
                WriteText(panel->Best, "No best yet on this level");
            continue;
        }

        // A zero countUp, also used when there is no config, skips the division and goes straight
        // to the final amounts.
        const float t = countUp > 0.0f ? std::clamp(view.Elapsed / countUp, 0.0f, 1.0f) : 1.0f;
        // The kills' coins count up first, then the bonus.
        const int total = result.Earned + result.Bonus;
        // With Earned 30, Bonus 20 and t 0.8, shown is 40: the kills stand at their full 30 and
        // the bonus at 10.
        const int shown = static_cast<int>(std::lround(static_cast<double>(total) * t));
        const int earned = std::min(shown, result.Earned);
        const int bonus = std::max(0, shown - result.Earned);
        WriteText(panel->Earned, "KILLS +{}", earned);
        WriteText(panel->Bonus, "LEVEL BONUS +{}", bonus);
        // The last step takes the wallet's recorded amount instead of the sum, because the bonus
        // is added with saturation and the two can differ.
        WriteText(panel->Badge, "{}", t >= 1.0f ? result.PlayerAfter : result.PlayerBefore + shown);
        for (std::size_t i = 0; i < panel->Stars.size(); ++i) {
            auto* image = panel->Stars[i].TryGet();
            if (!image) continue;
            const bool lit = static_cast<int>(i) < result.Stars && view.Elapsed >= StarTime(int(i), countUp);
            image->Color = lit ? panel->StarOn : panel->StarOff;
            // A star pops as it lights: larger for a moment, then back to its size.
            const float since = view.Elapsed - StarTime(int(i), countUp);
            // The scale is 1.35 at the moment of lighting, 1.175 after 0.125 seconds and 1 from
            // 0.25 seconds on.
            const float pop = lit && since < 0.25f ? 1.0f + 0.35f * (1.0f - since / 0.25f) : 1.0f;
            image->GetGameObject().GetTransform().SetLocalScale(glm::vec3(pop, pop, 1.0f));
        }
    }
}

} // namespace progression
