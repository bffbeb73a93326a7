// The screens collection's load-time check that no screen takes a tap once its hide has started:
// a table of hide chains over one screen file, each loaded through the asset database as the game
// and --validate load it.

#include "platform/assets/AssetDatabase.h"
#include "platform/scene/LoadError.h"
#include "ui/ScreensCollection.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A screen with a canvas (2), its raycaster (3) and one switcher of each kind the table uses; its
// ECSUIScreen is component 11 and `button` a child with a Button.
std::string Screen(const std::string& show, const std::string& hide, bool button) {
    // Both chains arrive as JSON arrays of component identifiers and are pasted in unquoted, for
    // example "[20, 21]". The error pointers in the table use the position in this list, not the
    // identifier: ECSUIScreen is the twelfth entry, hence /components/11. Adding or moving an
    // entry before it changes those pointers.
    std::string text = R"({ "id": 1, "name": "Card", "components": [
        { "type": "RectTransform" }, { "type": "Canvas", "id": 2 }, { "type": "GraphicRaycaster", "id": 3 },
        { "type": "ActiveSwitcher", "id": 20, "_screen": 1 },
        { "type": "CanvasSwitcher", "id": 21, "_canvas": 2, "_raycaster": 3 },
        { "type": "RaycasterSwitcher", "id": 22, "_raycaster": 3 },
        { "type": "FadeScreenSwitch", "id": 23, "_canvas": 2, "_raycaster": 3 },
        { "type": "FadeScreenSwitch", "id": 24, "_canvas": 2 },
        { "type": "EngineAnimScreenSwitch", "id": 25, "_hideAnim": true, "_hideTime": 0.2 },
        { "type": "EngineAnimScreenSwitch", "id": 26, "_hideAnim": false },
        { "type": "SleepSwithcer", "id": 27 },
        { "type": "ECSUIScreen", "_showSwitchersChain": )" +
                       show + R"(, "_hideSwitchersChain": )" + hide + " } ]";
    // The child is left out altogether when no button is wanted, which leaves the screen with
    // nothing to tap during its hide.
    if (button)
        text += R"(, "children": [ { "name": "Go", "components": [
            { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ])";
    return text + " }";
}

TEST(ScreensCollection, AScreenWhoseHideLetsTapsThroughToAButtonIsAnErrorAtItsChain) {
    struct Case {
        const char* Name;
        const char* Show;
        const char* Hide;
        bool Button;
        const char* Pointer; // "" when the screen is sound
    };
    // The expected index is the switcher that takes time while the raycaster is still on. In "[25,
    // 23, 21, 20]" the animation 25 runs first, so index 0 is named. In "[26, 27, 20]" 26 has no
    // hide animation and passes on at once, so the pause 27 at index 1 is named. When no single
    // entry of the hide chain is to blame, the pointer stops at the chain itself.
    const Case cases[] = {
        {"an animation first, the raycaster off after it", "[20, 21]", "[25, 23, 21, 20]", true,
         "/components/11/_hideSwitchersChain/0"},
        {"the raycaster off first", "[20, 21]", "[22, 25, 23, 21, 20]", true, ""},
        {"a fade that takes the raycaster off as it starts", "[20, 21]", "[23, 21, 20]", true, ""},
        {"a fade without the raycaster", "[20, 21]", "[24, 21, 20]", true,
         "/components/11/_hideSwitchersChain/0"},
        {"an animation that passes straight on, then a pause", "[20, 21]", "[26, 27, 20]", true,
         "/components/11/_hideSwitchersChain/1"},
        {"nothing ever switches taps off", "[20, 21]", "[26]", true, "/components/11/_hideSwitchersChain"},
        {"no hide chain: the show chain's first switcher hides it", "[20, 27]", "[]", true, ""},
        {"no hide chain and a pause first in the show chain", "[27, 20]", "[]", true,
         "/components/11/_hideSwitchersChain"},
        {"both chains empty: hiding deactivates it", "[]", "[]", true, ""},
        {"no button", "[20, 21]", "[25, 20]", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // New files and a new engine for each case, so no screen loaded for an earlier row can be
        // reused.
        support::TempAssets files;
        files.Write("screens/Card.json", Screen(c.Show, c.Hide, c.Button));
        files.Write("screens/Screens.json", R"({ "type": "ScreensCollection", "Layers": [
            { "LayerID": 0, "Screens": [ { "ID": 2, "Screen": "screens/Card.json" } ] } ] })");
        support::HeadlessEngine engine(
            {.Assets = files.GetRoot(), .RegisterTypes = uitest::RegisterTestTypes});
        auto& assets = engine.GetEngine().GetAssets();
        // Both outcomes are checked. A faulty screen that loads fails the comparison with "", and
        // a sound one that throws fails in the handler, where its real pointer differs from the
        // expected "".
        try {
            assets.LoadConfig<ui::ScreensCollection>("screens/Screens.json");
            EXPECT_STREQ(c.Pointer, "") << "loaded although a button takes taps on the way out";
        } catch (const platform::scene::LoadException& e) {
            const platform::scene::LoadError& error = e.GetError();
            // The error must name the screen's own file, although the load was started from the
            // collection that lists it.
            EXPECT_EQ(error.File, assets.GetDisplayPath("screens/Card.json")) << error.ToString();
            EXPECT_EQ(error.Pointer, c.Pointer) << error.ToString();
            EXPECT_NE(error.Message.find("button \"Go\" still takes taps"), std::string::npos)
                << error.Message;
        }
    }
}

} // namespace
