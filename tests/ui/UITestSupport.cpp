/*
 * Builds a small game in temporary files and runs it on a headless engine, so the UI tests can
 * drive real frames. The constructor writes the scene, the screens and their collection, adds
 * presentation and animation, starts the engine and runs one frame, so a test begins with a live
 * world. From then on a test posts requests as entities, steps the engine, and reads the outcome
 * from the screen records or from two probes placed on either side of the UI systems. The
 * accessors look things up by name on every call and keep no cached pointers.
 */
#include "ui/UITestSupport.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/scene/SceneManager.h"
#include "ui/ECSUIScreen.h"

namespace uitest {

// Makes the text of one screen file. The button child, with identifier 2, is added only when
// component text is given, and that text goes in unquoted after the Button component.
std::string ScreenPrefab(const std::string& name, const std::string& buttonComponents) {
    std::string button;
    if (!buttonComponents.empty()) {
        button = R"(, "children": [ { "id": 2, "name": ")" + name + R"(Button", "components": [
            { "type": "RectTransform", "SizeDelta": [600, 200] },
            { "type": "Image", "Color": [0.2, 0.8, 0.3] },
            { "type": "Button" }, )" +
                 buttonComponents + " ] } ]";
    }
    // The odd anchors, pivot and the 99s are deliberately unlike what a shown screen should have,
    // so tests can tell that switching replaced them. "_extensions" names object 2, which exists
    // only when there is a button.
    return R"({ "id": 1, "name": ")" + name + R"(", "components": [
        { "type": "RectTransform", "AnchorMin": [0.2, 0.2], "AnchorMax": [0.4, 0.4], "Pivot": [0, 1] },
        { "type": "ECSUIScreen", "ID": 99, "Layer": 99, "_extensions": [2] } ])" +
           button + " }";
}

ScreensFixture::ScreensFixture(const std::string& screen2Button, const std::string& inputScript,
                               platform::ui::components::PresentationOptions options) {
    // All assets are written before the engine is created and started, since the scene and its
    // collection are read from them.
    _assets.WriteBuildList({{"Test", "scenes/Test.json"}});
    _assets.Write("scenes/Test.json", R"({ "objects": [
        { "id": 1, "name": "UIRoot", "components": [
            { "type": "Canvas" }, { "type": "GraphicRaycaster" },
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0] } ] },
        { "id": 2, "name": "Host", "components": [
            { "type": "ProbeProvider", "id": 10 },
            { "type": "UICoreSystemsProvider", "id": 11, "_uiRoot": 1, "_screens": "screens/Screens.json" },
            { "type": "ProbeProvider", "id": 12 },
            { "type": "TestHost", "_providers": [10, 11, 12] } ] } ] })");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Screen" + std::to_string(i);
        std::string text = ScreenPrefab(name, i == 2 ? screen2Button : "");
        // Without the button child the reference to object 2 would point at nothing, so it is cut
        // out. The text searched for must match ScreenPrefab character by character: if it is not
        // found, erase throws std::out_of_range.
        if (i != 2 || screen2Button.empty()) {
            const auto at = text.find(R"(, "_extensions": [2])");
            text.erase(at, std::string(R"(, "_extensions": [2])").size());
        }
        _assets.Write("screens/" + name + ".json", text);
    }
    std::string layer1 = ScreenPrefab("Layer1Screen");
    layer1.erase(layer1.find(R"(, "_extensions": [2])"), std::string(R"(, "_extensions": [2])").size());
    _assets.Write("screens/Layer1Screen.json", layer1);
    // Layer 0 holds screens 0 to 3 and layer 1 holds a single screen 0. Tests count on other
    // numbers, such as screen 7 or layer 5, being absent.
    _assets.Write("screens/Screens.json", R"({ "type": "ScreensCollection", "Layers": [
        { "LayerID": 0, "Screens": [
            { "ID": 0, "Screen": "screens/Screen0.json" }, { "ID": 1, "Screen": "screens/Screen1.json" },
            { "ID": 2, "Screen": "screens/Screen2.json" }, { "ID": 3, "Screen": "screens/Screen3.json" } ] },
        { "LayerID": 1, "Screens": [ { "ID": 0, "Screen": "screens/Layer1Screen.json" } ] } ] })");

    // Two opposite scale clips: "In" grows from half to full size and "Out" shrinks back.
    _assets.Write("anim/Pop.json", R"({ "type": "AnimatorController", "DefaultState": "", "States": [
        { "Name": "In", "Duration": 0.25, "Tracks": [ { "Target": "", "Property": "scale", "Keys": [
            { "At": 0, "Value": [0.5, 0.5, 1] }, { "At": 1, "Value": [1, 1, 1] } ] } ] },
        { "Name": "Out", "Duration": 0.2, "Tracks": [ { "Target": "", "Property": "scale", "Keys": [
            { "At": 0, "Value": [1, 1, 1] }, { "At": 1, "Value": [0.5, 0.5, 1] } ] } ] } ],
      "Transitions": [] })");

    support::HeadlessEngineSettings settings;
    settings.Assets = _assets.GetRoot();
    settings.RegisterTypes = RegisterTestTypes;
    _engine = std::make_unique<support::HeadlessEngine>(settings);
    // The default applies only if the caller chose no size. Scripted clicks depend on it: 540 960
    // is the centre of this display.
    if (options.Window.empty()) options.Window = "1080x1920";
    // The script has to be on disk before AddPresentation receives the options that name it.
    if (!inputScript.empty()) options.InputScript = WriteFile("input.txt", inputScript);
    platform::ui::components::AddPresentation(GetEngine(), options, false);
    GetEngine().AddSubsystem(std::make_unique<platform::anim::AnimationSystem>(GetEngine().GetClock()));
    _engine->Start(0);
    Step(); // the host starts and runs its first frame
}

ScreensFixture::~ScreensFixture() = default;

// Relies on the Host object being alive, as the result of Find is used without a null check. The
// same holds for both probe accessors.
ecs::World& ScreensFixture::GetWorld() {
    return *Find("Host")->GetComponent<TestHost>().World;
}

ProbeProvider& ScreensFixture::GetProbe() {
    return Find("Host")->GetComponent<ProbeProvider>();
}

// Host carries two ProbeProviders. GetComponent gives the first, so the one after the UI systems
// is taken by position, and at() throws if it is missing.
ProbeProvider& ScreensFixture::GetLateProbe() {
    std::vector<ProbeProvider*> probes;
    Find("Host")->GetComponents(probes);
    return *probes.at(1);
}

// Each call makes a separate entity, so several requests can wait for the same frame. Nothing is
// shown until the next Step.
void ScreensFixture::Request(int layer, int id) {
    ecs::World& w = GetWorld();
    w.Set(w.CreateEntity(), ui::ShowScreenTag{layer, id});
}

scene::GameObject* ScreensFixture::Find(std::string_view name) {
    // A lambda cannot name itself, so it is passed in as its own argument to recurse. The search
    // goes depth first and stops at the first object with the name, so duplicates further on are
    // not reached.
    auto find = [&](scene::GameObject& o, auto& self) -> scene::GameObject* {
        if (o.GetName() == name) return &o;
        for (scene::Transform* c : o.GetTransform().GetChildren())
            if (auto* hit = self(c->GetGameObject(), self)) return hit;
        return nullptr;
    };
    for (scene::Scene* s : GetEngine().GetScenes().GetLoadedScenes())
        for (scene::GameObject* r : s->GetRootObjects())
            if (auto* hit = find(*r, find)) return hit;
    return nullptr;
}

// Returns null when the screen was never made. The scan does not stop at a match, so if two
// records shared a layer and identifier, the last one visited would be returned.
ui::UIScreen* ScreensFixture::TryGetScreen(int layer, int id) {
    ecs::World& w = GetWorld();
    ui::UIScreen* found = nullptr;
    w.ForEachEntity([&](ecs::Entity e) {
        if (auto* s = w.TryGet<ui::UIScreen>(e); s && s->Layer == layer && s->ID == id) found = s;
    });
    return found;
}

// Gives back the full path on disk, for settings that take an ordinary file path and not one
// relative to the assets.
std::string ScreensFixture::WriteFile(const std::string& path, const std::string& text) {
    _assets.Write(path, text);
    return (_assets.GetRoot() / path).string();
}

} // namespace uitest
