#pragma once

namespace core {

/// Called once by a container's Init, after every bound object has been injected.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Init() = 0;
};

} // namespace core
