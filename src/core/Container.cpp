/*
 * Resolves objects by type, from its own bindings first and then through the top container.
 * Install lets the installers bind; Init installs if that has not happened, injects what is bound
 * and only then runs the initialisables, so these find their fields set.
 */
#include "core/Container.h"

#include <utility>

namespace core {

Container::Container(std::vector<IInstaller*> installers) : _installers(std::move(installers)) {}

Container::Container(IContainer* topContainer) : _topContainer(topContainer) {}

void Container::Install() {
    if (!_installed) {
        for (IInstaller* installer : _installers)
            installer->Install(*this);
    }
    _installed = true;
}

void Container::Init() {
    if (!_installed) Install();
    if (_initialized) return;
    // Objects bound from here on (by initialisables) are not injected; only those bound so far.
    const std::size_t bound = _components.size();
    for (std::size_t i = 0; i < bound; ++i) {
        const ObjectRef object = _components[i].Object; // a copy: Inject may rebind
        if (!object.IsNull()) Inject(object);
    }
    // The size is read on each pass, so an initialisable registered by another's Init still runs
    // in this loop.
    for (std::size_t i = 0; i < _initializables.size(); ++i)
        _initializables[i]->Init();
    // Set last: when an injection or an Init throws, the next call starts over from the first
    // binding.
    _initialized = true;
}

const ObjectRef* Container::TryGetLocal(std::type_index type) const {
    auto it = _componentIndex.find(type);
    return it == _componentIndex.end() ? nullptr : &_components[it->second].Object;
}

ObjectRef Container::Component(std::type_index type) {
    if (const ObjectRef* local = TryGetLocal(type)) return *local;
    if (_topContainer != nullptr) return _topContainer->Component(type);
    throw InjectorException(type);
}

void Container::Bind(std::type_index type, ObjectRef component) {
    // An existing type keeps its index and only its object changes: binding A, B and A again
    // leaves A at 0 and B at 1.
    auto [it, added] = _componentIndex.try_emplace(type, _components.size());
    if (added) {
        _components.push_back(Binding{type, std::move(component)});
    } else {
        _components[it->second].Object = std::move(component);
    }
}

void Container::Inject(const ObjectRef& obj) {
    if (obj.IsNull() || obj.IsReadOnly()) return; // a const object is not ours to change
    for (const FieldInfo& field : obj.Fields())
        field.Set(obj.Concrete(), Component(field.Type));
}

void Container::RegisterInitializable(IInitializable& initializable) {
    _initializables.push_back(&initializable);
}

void Container::SetTopContainer(IContainer* container) {
    _topContainer = container;
}

bool Container::SafeGetComponent(std::type_index type, ObjectRef& component) {
    if (const ObjectRef* local = TryGetLocal(type)) {
        component = *local;
        return true;
    }
    if (_topContainer != nullptr) return _topContainer->SafeGetComponent(type, component);
    // Clears the caller's object, so a failed lookup cannot pass off an older value as a result.
    component = ObjectRef();
    return false;
}

} // namespace core
