#pragma once

namespace core {

class IContainer;

/// An object that registers itself with a container (binds itself, registers as initialisable...).
class IComponent {
public:
    virtual ~IComponent() = default;
    virtual void Register(IContainer& container) = 0;
};

} // namespace core
