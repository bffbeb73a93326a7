/*
 * Lets a test load objects from scene data and then check which callbacks ran, in what order and
 * with what values. RegisterTestTypes makes the types known under their data names, the Fields
 * methods tie data keys to members, and Methods lists calls that can be made by name. Hook records
 * from different probes go into one process-wide list, which nothing here empties, so a test that
 * compares the list must clear it first.
 */
#pragma once
// Small component and config types for tests: a probe that records its hooks and declares one
// field of each kind.

#include "platform/scene/ConfigAsset.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/TypeRegistry.h"

#include <string>
#include <vector>

namespace support {

/// Hooks recorded by every Probe, as "label:Hook".
inline std::vector<std::string>& ProbeLog() {
    // A static inside an inline function is one object for the whole program, so test sources that
    // include this header share the same list.
    static std::vector<std::string> log;
    return log;
}

struct TestConfig final : platform::scene::ConfigAsset {
    float Speed = 1.0f;
    std::string Name;
    platform::scene::AssetRef<TestConfig> Next;
    std::vector<platform::scene::SceneName> Levels;
    // The keys are the names used in the data. Levels is visited first although it is declared
    // last: visiting order follows these calls, not the members.
    void Fields(platform::scene::FieldVisitor& v) override {
        v.Field("_levels", Levels);
        v.Field("_speed", Speed);
        v.Field("_name", Name);
        v.Field("_next", Next);
    }
};

struct Entry {
    std::string Name;
    int Weight = 1;
    void Fields(platform::scene::FieldVisitor& v) {
        v.Field("name", Name);
        v.Field("weight", Weight);
    }
};

enum class Mode { Off = 0, Slow = 1, Fast = 2 };

class Probe : public platform::scene::Component {
public:
    std::string Label = "probe";
    float Speed = 0.0f;
    int Count = 0;
    bool Flag = false;
    Mode Kind = Mode::Off;
    glm::vec3 Direction{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat Rotation{1, 0, 0, 0};
    platform::scene::Color Tint;
    std::vector<int> Items;
    std::vector<Entry> Entries;
    platform::scene::Ref<platform::scene::GameObject> Other;
    platform::scene::Ref<Probe> Peer;
    platform::scene::Ref<platform::scene::Transform> Anchor;
    platform::scene::AssetRef<TestConfig> Config;
    platform::scene::AssetRef<platform::scene::Prefab> Template;
    platform::scene::Event OnFire;
    // Fired, Added and LogUpdates are not listed in Fields, so data cannot set them; a test reads
    // or writes them directly.
    int Fired = 0;
    int Added = 0;
    bool LogUpdates = false;

    void Fields(platform::scene::FieldVisitor& v) override {
        v.Field("_label", Label);
        v.Field("_speed", Speed);
        v.Field("_count", Count);
        v.Field("_flag", Flag);
        v.Field("_mode", Kind);
        v.Field("_direction", Direction);
        v.Field("_rotation", Rotation);
        v.Field("_tint", Tint);
        v.Field("_items", Items);
        v.Field("_entries", Entries);
        v.Field("_other", Other);
        v.Field("_peer", Peer);
        v.Field("_anchor", Anchor);
        v.Field("_config", Config);
        v.Field("_template", Template);
        v.Field("_onFire", OnFire);
    }
    static void Methods(platform::scene::MethodList& m) {
        m.Add("Fire", &Probe::Fire);
        m.Add("Add", &Probe::Add);
        m.Add("Deactivate", &Probe::Deactivate);
    }
    void Fire() {
        ++Fired;
        Record("Fire");
    }
    void Add(int amount) { Added += amount; }
    void Deactivate() { GetGameObject().SetActive(false); }

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override {
        // Off unless a test asks for it, otherwise each stepped frame would add entries between
        // the one-time hooks.
        if (LogUpdates) Record("FixedUpdate");
    }
    void Update() override {
        if (LogUpdates) Record("Update");
    }
    void LateUpdate() override {
        if (LogUpdates) Record("LateUpdate");
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    // Label is read at the moment of the call, so a hook that runs before the data is applied is
    // logged under the default "probe".
    void Record(const char* hook) { ProbeLog().push_back(Label + ":" + hook); }
};

/// A second probe type, for lookups by type.
class OtherProbe final : public Probe {};

inline void RegisterTestTypes(platform::scene::TypeRegistry& registry) {
    registry.RegisterComponent<Probe>("Probe");
    registry.RegisterComponent<OtherProbe>("OtherProbe");
    registry.RegisterConfig<TestConfig>("TestConfig");
}

} // namespace support
