/*
 * Starts a wait when the component awakes and, when it ends, destroys the owning object together
 * with its other components.
 */
#include "utils/DestroyInTime.h"

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace utils {

void DestroyInTime::Fields(platform::scene::FieldVisitor& v) {
    v.Field("LifeTime", LifeTime);
}

void DestroyInTime::Awake() {
    StartRoutine(Destructor());
}

platform::time::Routine DestroyInTime::Destructor() {
    co_await platform::time::WaitForSeconds{LifeTime};
    GetGameObject().Destroy();
}

} // namespace utils
