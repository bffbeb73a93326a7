// The `bx` executable: every type files may name is registered here, then the loop runs.
#include "platform/app/App.h"

namespace {

void RegisterTypes(platform::scene::TypeRegistry& registry) {
    // Each library adds its `RegisterXxxTypes(registry)` call here.
    (void)registry;
}

} // namespace

int main(int argc, char** argv) {
    platform::app::AppHooks hooks;
    hooks.RegisterTypes = RegisterTypes;
    return platform::app::RunMain(argc, argv, hooks);
}
