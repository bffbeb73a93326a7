#pragma once

#include "platform/ui/components/UiComponents.h"

#include <fmt/format.h>

#include <iterator>
#include <utility>

namespace progression::detail {

/// Formats into the label's own buffer, which keeps its capacity; nothing when the label is gone.
template <class... Args>
void WriteText(const platform::scene::Ref<platform::ui::components::Text>& ref,
               fmt::format_string<Args...> format, Args&&... args) {
    platform::ui::components::Text* text = ref.TryGet();
    if (!text) return;
    text->Value.clear();
    fmt::format_to(std::back_inserter(text->Value), format, std::forward<Args>(args)...);
}

} // namespace progression::detail
