#pragma once
// Reading and parsing a JSON file for a load that completes in a later frame. On a desktop a
// worker thread does it while frames go on; a browser page has no worker threads without
// cross-origin isolation, so there the file is read at once and the result waits in the future,
// ready. Either way the load completes in the same frame, so runs repeat across both builds.

#include "platform/scene/LoadError.h"

#include <exception>
#include <filesystem>
#include <future>
#include <string>

namespace platform::scene {

inline std::future<nlohmann::json> StartReadJsonFile(std::filesystem::path full, std::string display) {
#ifdef __EMSCRIPTEN__
    std::promise<nlohmann::json> promise;
    try {
        promise.set_value(ReadJsonFile(full, display));
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
    return promise.get_future();
#else
    return std::async(std::launch::async, [full = std::move(full), display = std::move(display)] {
        return ReadJsonFile(full, display);
    });
#endif
}

} // namespace platform::scene
