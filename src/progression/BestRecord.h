#pragma once

namespace progression {

/// The best a player has done on one level, kept in the preferences store under
/// "pg_best_stars_<level>" and "pg_best_share_<level>" (0-based level number; share per mille).
struct BestRecord {
    static constexpr const char* STARS_SAVE_KEY = "pg_best_stars_";
    static constexpr const char* SHARE_SAVE_KEY = "pg_best_share_";

    int Stars = 0;
    int Permille = 0;

    /// The stored record of `level`, zeros when there is none.
    static BestRecord Load(int level);
    /// Sets the record of `level` in the store without flushing it; the caller's next flush
    /// writes it.
    void Set(int level) const;
};

} // namespace progression
