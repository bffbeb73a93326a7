#include "views/Contact.h"

#include "platform/scene/GameObject.h"

namespace views {

Contact Contact::From(const platform::physics::Collision& collision) {
    Contact contact;
    contact.OtherCollider = collision.OtherCollider;
    contact.OtherBody = collision.OtherBody;
    contact.Point = collision.Point;
    contact.Normal = collision.Normal;
    contact.RelativeVelocity = collision.RelativeVelocity;
    // Resolved now: later the body or collider that named the object may be gone while it is not.
    contact._object = &collision.GetGameObject();
    return contact;
}

platform::scene::GameObject* Contact::TryGetGameObject() const {
    return _object.TryGet();
}

platform::scene::Transform* Contact::TryGetTransform() const {
    platform::scene::GameObject* object = TryGetGameObject();
    return object ? &object->GetTransform() : nullptr;
}

} // namespace views
