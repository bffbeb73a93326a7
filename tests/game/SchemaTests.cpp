// The designer's reference printed by `bx --schema`, over the game's own registry.
#include "frame/RegisterAllTypes.h"
#include "platform/scene/Schema.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(SchemaTests, EveryTypeAFileMayNameAppearsWithItsFieldsKindRangeDefaultAndMeaning) {
    platform::scene::TypeRegistry registry;
    game::RegisterAllTypes(registry);
    std::ostringstream out;
    platform::scene::WriteSchema(platform::scene::DescribeTypes(registry), out);
    const std::string text = out.str();
    std::size_t named = 0;
    for (const platform::scene::TypeInfo* type : registry.GetAll()) {
        if (!type->Create) continue;
        ++named;
        const char* kind =
            type->Kind == platform::scene::TypeKind::Component ? " (component)\n" : " (config asset)\n";
        EXPECT_NE(text.find("\n" + type->Name + kind), std::string::npos) << type->Name;
    }
    EXPECT_GT(named, 100u) << "the game's registry";

    const char* lines[] = {
        // A declared range and an unset start that the load check demands, with the header's meaning.
        "    EnemySpeed: number, from 0 to 100, required - Walking speed of every enemy, units per second\n",
        // A declared requirement on a reference.
        "    _configEnemy: config ConfigEnemy (a path under assets/), required",
        // A default as a designer writes it, and a record's members under it.
        "    Opacity: number, from 0 to 1, default 0.35 - darkness at the centre, 0..1\n",
        "    Material: record\n        Color: colour [r, g, b] or [r, g, b, a], default [1,1,1,1]\n",
    };
    for (const char* line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

} // namespace
