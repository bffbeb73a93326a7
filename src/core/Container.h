#pragma once

#include "core/IContainer.h"
#include "core/IInstaller.h"

#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace core {

/// The plain container: bindings in binding order, installers, initialisables and a top container.
class Container final : public IContainer {
public:
    using IContainer::Bind;
    using IContainer::Component;
    using IContainer::Inject;
    using IContainer::SafeGetComponent;

    Container() = default;
    /// Installers are not owned; they must live until Install has run.
    explicit Container(std::vector<IInstaller*> installers);
    /// `topContainer` (not owned) is asked for what this container does not bind.
    explicit Container(IContainer* topContainer);

    void Install() override;
    void Init() override;
    ObjectRef Component(std::type_index type) override;
    void Bind(std::type_index type, ObjectRef component) override;
    void Inject(const ObjectRef& obj) override;
    void RegisterInitializable(IInitializable& initializable) override;
    void SetTopContainer(IContainer* container) override;
    bool SafeGetComponent(std::type_index type, ObjectRef& component) override;

    bool IsInstalled() const { return _installed; }
    bool IsInitialized() const { return _initialized; }
    IContainer* TopContainer() const { return _topContainer; }

private:
    struct Binding {
        std::type_index Type;
        ObjectRef Object;
    };

    const ObjectRef* TryGetLocal(std::type_index type) const;

    std::vector<Binding> _components; // binding order; a replaced binding keeps its place
    std::unordered_map<std::type_index, std::size_t> _componentIndex;
    std::vector<IInstaller*> _installers;
    std::vector<IInitializable*> _initializables;
    bool _installed = false;
    bool _initialized = false;
    IContainer* _topContainer = nullptr;
};

} // namespace core
