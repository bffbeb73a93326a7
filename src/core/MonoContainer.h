#pragma once
// A container placed in a scene: it owns a plain `Container`, fills it from the installers and
// self-registering objects listed in the scene, and initialises it as soon as it is created. Its
// lookups fall back to the next container of the chain, fixed at creation: the current scene
// container for a plain MonoContainer, the application container for a scene container, and
// nothing for the application container (unless a custom top container is set).

#include "core/AMonoInstaller.h"
#include "core/ASOInstaller.h"
#include "core/Container.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ConfigAsset.h"

#include <memory>
#include <vector>

namespace core {

class MonoContainer : public platform::scene::Component, public IContainer {
public:
    using IContainer::Bind;
    using IContainer::Component;
    using IContainer::Inject;
    using IContainer::SafeGetComponent;

    MonoContainer();
    ~MonoContainer() override;

    void Fields(platform::scene::FieldVisitor& v) override;
    /// Created in a loaded scene: Init.
    void Awake() override;

    /// Once: creates the inner container, binds this object's GameObject under GameObject, runs the
    /// mono installers, the asset installers, then registers the mono and asset components. A
    /// failing entry stops the install and leaves the container not installed.
    void Install() override;
    /// Install if needed, then the inner container's Init.
    void Init() override;
    // The rest forwards to the inner container; std::logic_error before Install.
    ObjectRef Component(std::type_index type) override;
    void Bind(std::type_index type, ObjectRef component) override;
    void Inject(const ObjectRef& obj) override;
    void RegisterInitializable(IInitializable& initializable) override;
    void SetTopContainer(IContainer* container) override;
    bool SafeGetComponent(std::type_index type, ObjectRef& component) override;

    bool IsInstalled() const { return _installed; }
    bool UseCustomTopContainer() const { return _useCustomTopContainer; }
    std::vector<platform::scene::Ref<AMonoInstaller>>& MonoInstallers() { return _monoInstallers; }
    std::vector<platform::scene::Ref<platform::scene::Component>>& MonoComponents() {
        return _monoComponents;
    }
    /// The inner container, null before Install.
    Container* TryGetContainer() const { return _container.get(); }

    std::vector<platform::scene::Ref<AMonoInstaller>> _monoInstallers;
    std::vector<platform::scene::Ref<platform::scene::Component>> _monoComponents;
    std::vector<platform::scene::AssetRef<ASOInstaller>> _soInstallers;
    std::vector<platform::scene::AssetRef<platform::scene::ConfigAsset>> _soComponents;
    bool _useCustomTopContainer = false;
    platform::scene::Ref<MonoContainer> _topContainer;

protected:
    virtual void CreateContainer();
    /// Makes the inner container with `top` (may be null) as the next container of the chain.
    void CreateContainerOver(MonoContainer* top);

    std::unique_ptr<Container> _container;
    bool _installed = false;

private:
    class TopLink;
    Container& Inner() const;
    std::unique_ptr<TopLink> _topLink;
};

/// A process-wide slot holding the current container of one kind. A destroyed container reads as
/// absent; the slot forgets a container when it is deleted, so no engine's handles outlive it.
template <class T>
class ContainerSlot {
public:
    T* TryGet() const { return _ref.IsAlive() ? _current : nullptr; }
    void Set(T& container) {
        _current = &container;
        _ref.Set(&container);
    }
    void Forget(const T& container) {
        if (_current != &container) return;
        _current = nullptr;
        _ref.Reset();
    }

private:
    T* _current = nullptr;
    platform::scene::RefBase _ref;
};

} // namespace core
