/*
 * Gives objects numbered slots for weak references to look up: an object joins at most one table,
 * leaves it in its destructor, and the slot is then reused under a new generation.
 */
#include "platform/scene/Object.h"

#include "platform/scene/TypeRegistry.h"

namespace platform::scene {

Object::~Object() {
    if (_table) _table->Remove(*this);
}

const std::string& Object::GetTypeName() const {
    static const std::string empty;
    return _type ? _type->Name : empty;
}

// Slot 0 is a placeholder, because TryGet treats index 0 as no target.
HandleTable::HandleTable() {
    _slots.emplace_back();
}

void HandleTable::Add(Object& object) {
    if (object._table) return;
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    _slots[index].Target = &object;
    object._table = this;
    object._index = index;
    object._generation = _slots[index].Generation;
    ++_live;
}

void HandleTable::Remove(Object& object) {
    if (object._table != this) return;
    Slot& s = _slots[object._index];
    s.Target = nullptr;
    // A reference taken at generation 1 stops matching once the slot reads 2.
    ++s.Generation;
    _free.push_back(object._index);
    object._table = nullptr;
    --_live;
}

} // namespace platform::scene
