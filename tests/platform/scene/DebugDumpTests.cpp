/*
 * Dumps a small live scene to JSON and checks its shape: components and children nest under their
 * object, fields appear under their declared names, and a reference is written as its target's
 * name and kind.
 */
#include "platform/scene/DebugDump.h"

#include "platform/scene/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>

using namespace platform::scene;

TEST(DebugDumpTest, TheDumpListsEveryDeclaredFieldAndNamesReferenceTargets) {
    support::HeadlessEngine engine({.RegisterTypes = support::RegisterTestTypes});
    Scene& scene = engine.GetScenes().CreateScene("S");
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    b.GetTransform().SetParent(&a.GetTransform());
    auto& p = a.AddComponent<support::Probe>();
    p.Speed = 4.0f;
    p.Other = &b;
    const nlohmann::json dump = DumpScene(scene);
    const nlohmann::json& probe = dump["objects"][0]["components"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["_speed"], 4.0);
    EXPECT_EQ(probe["_other"], "B (GameObject)");
    // _peer was never set; it is still listed, as null.
    EXPECT_TRUE(probe["_peer"].is_null());
    EXPECT_EQ(dump["objects"][0]["children"][0]["name"], "B");
}
