#pragma once

namespace core {

class IContainer;

/// Fills a container with what it provides.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    /// Binds this installer's services into `container`.
    virtual void Install(IContainer& container) = 0;
};

} // namespace core
