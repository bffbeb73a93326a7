/*
 * Builds the inner container of a scene-placed component and forwards the container operations to
 * it. Awake leads to Init, which installs first if that has not happened yet: Install picks the
 * top container, makes the inner one over a weak link to it, then hands this object to the listed
 * installers and components so they can bind into it. Lookups go to the inner container, which has
 * the link as its next container. Forwarded calls need the inner container, which exists from the
 * first step of Install.
 */
#include "core/MonoContainer.h"

#include "core/SceneContainer.h"
#include "core/detail/RegisterEntry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

#include <stdexcept>

namespace core {

namespace scene = platform::scene;

/// The next container of a chain, held weakly: once it is destroyed the chain ends here instead of
/// following a dead object (a container kept across loads may outlive the scene container above it).
class MonoContainer::TopLink final : public IContainer {
public:
    explicit TopLink(MonoContainer& target) : _target(&target) {}

    // Left empty so that a call through the link never installs or initialises the container
    // above.
    void Install() override {}
    void Init() override {}
    ObjectRef Component(std::type_index type) override {
        if (MonoContainer* t = _target.TryGet()) return t->Component(type);
        // A destroyed target reads as the end of the chain: the same exception as for a type
        // nobody binds.
        throw InjectorException(type);
    }
    void Bind(std::type_index type, ObjectRef component) override {
        if (MonoContainer* t = _target.TryGet()) t->Bind(type, std::move(component));
    }
    void Inject(const ObjectRef& obj) override {
        if (MonoContainer* t = _target.TryGet()) t->Inject(obj);
    }
    void RegisterInitializable(IInitializable& initializable) override {
        if (MonoContainer* t = _target.TryGet()) t->RegisterInitializable(initializable);
    }
    void SetTopContainer(IContainer* container) override {
        if (MonoContainer* t = _target.TryGet()) t->SetTopContainer(container);
    }
    bool SafeGetComponent(std::type_index type, ObjectRef& component) override {
        if (MonoContainer* t = _target.TryGet()) return t->SafeGetComponent(type, component);
        // Clears whatever the caller passed in, so false never comes with a stale object.
        component = ObjectRef();
        return false;
    }

private:
    scene::Ref<MonoContainer> _target;
};

MonoContainer::MonoContainer() = default;
// Defined here because destroying _topLink needs the complete TopLink, which is defined in this
// .cpp.
MonoContainer::~MonoContainer() = default;

void MonoContainer::Fields(scene::FieldVisitor& v) {
    v.Field("_monoInstallers", _monoInstallers);
    v.Field("_monoComponents", _monoComponents);
    v.Field("_soInstallers", _soInstallers);
    v.Field("_soComponents", _soComponents);
    v.Field("_useCustomTopContainer", _useCustomTopContainer);
    v.Field("_topContainer", _topContainer);
}

void MonoContainer::Awake() {
    Init();
}

void MonoContainer::CreateContainer() {
    // The top is chosen at install time. A custom top that is null ends the chain; it does not
    // fall back to the scene container.
    CreateContainerOver(_useCustomTopContainer ? _topContainer.TryGet() : SceneContainer::Instance());
}

void MonoContainer::CreateContainerOver(MonoContainer* top) {
    // A container named as its own top gets no link; otherwise a missing type would be looked up
    // in itself endlessly.
    _topLink = top != nullptr && top != this ? std::make_unique<TopLink>(*top) : nullptr;
    _container = std::make_unique<Container>(static_cast<IContainer*>(_topLink.get()));
}

void MonoContainer::Install() {
    if (_installed) return;
    CreateContainer();
    _container->Bind<scene::GameObject>(GetGameObject());
    const std::string owner = "the container on \"" + GetGameObject().GetName() + "\"";
    for (std::size_t i = 0; i < _monoInstallers.size(); ++i) {
        AMonoInstaller* installer = _monoInstallers[i].TryGet();
        if (!installer) detail::ThrowMissingEntry(owner, "_monoInstallers", i);
        // The installer gets this wrapper, and its Bind calls already work because Inner tests
        // _container, not _installed.
        installer->Install(*this);
    }
    for (std::size_t i = 0; i < _soInstallers.size(); ++i) {
        ASOInstaller* installer = _soInstallers[i].TryGet();
        if (!installer) detail::ThrowMissingEntry(owner, "_soInstallers", i);
        installer->Install(*this);
    }
    for (std::size_t i = 0; i < _monoComponents.size(); ++i)
        detail::RegisterEntry(_monoComponents[i].TryGetObject(), *this, owner, "_monoComponents", i);
    for (std::size_t i = 0; i < _soComponents.size(); ++i)
        detail::RegisterEntry(_soComponents[i].TryGetObject(), *this, owner, "_soComponents", i);
    _container->Install();
    // Set last: after a throw above, the next Install starts over with a new inner container and
    // runs the entries again.
    _installed = true;
}

void MonoContainer::Init() {
    if (!_installed) Install();
    _container->Init();
}

Container& MonoContainer::Inner() const {
    if (!_container)
        throw std::logic_error("the container on \"" + GetGameObject().GetName() +
                               "\" is used before it is installed");
    return *_container;
}

ObjectRef MonoContainer::Component(std::type_index type) {
    return Inner().Component(type);
}
void MonoContainer::Bind(std::type_index type, ObjectRef component) {
    Inner().Bind(type, std::move(component));
}
void MonoContainer::Inject(const ObjectRef& obj) {
    Inner().Inject(obj);
}
void MonoContainer::RegisterInitializable(IInitializable& initializable) {
    Inner().RegisterInitializable(initializable);
}
void MonoContainer::SetTopContainer(IContainer* container) {
    Inner().SetTopContainer(container);
}
bool MonoContainer::SafeGetComponent(std::type_index type, ObjectRef& component) {
    return Inner().SafeGetComponent(type, component);
}

} // namespace core
