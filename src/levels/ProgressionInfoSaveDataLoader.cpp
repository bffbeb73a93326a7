#include "levels/ProgressionInfoSaveDataLoader.h"

#include "levels/ProgressionInfo.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace levels {

void ProgressionInfoSaveDataLoader::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_afterLoad", _afterLoad);
}

void ProgressionInfoSaveDataLoader::Awake() {
    ProgressionInfo::Load();
    switch (_afterLoad) {
    case AfterLoadAction::RemoveSceneObject:
        GetGameObject().Destroy();
        break;
    case AfterLoadAction::RemoveComponent:
        GetGameObject().RemoveComponent(*this);
        break;
    default: // DoNothing, and any value a file may hold beyond the three
        break;
    }
}

} // namespace levels
