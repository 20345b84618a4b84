#pragma once
// How a component singleton class comes to exist, as a mark on the class. Nothing reads it yet.
//
//   static inline const Third::ActorSingletonAttribute Singleton{
//       Third::EActorSingletonType::CreateOnNewEntity, false, "", false};
#include <string>
#include <utility>
#include <vector>

namespace Third {

enum class EActorSingletonType { ExitsInScene = 0, LoadedFromResources = 1, CreateOnNewEntity = 2 };

struct ActorSingletonAttribute {
  std::vector<EActorSingletonType> SingletonCreateTypes;
  bool DestroyOnLoad = false;
  std::string ResourcesLoadPath;
  bool AllowSetInstance = false;

  ActorSingletonAttribute(EActorSingletonType type, bool destroyInstanceOnSceneLoad, std::string resourcesPath,
                          bool allowSetInstance)
      : ActorSingletonAttribute(std::vector<EActorSingletonType>{type}, destroyInstanceOnSceneLoad,
                                std::move(resourcesPath), allowSetInstance) {}
  ActorSingletonAttribute(std::vector<EActorSingletonType> types, bool destroyInstanceOnSceneLoad,
                          std::string resourcesPath, bool allowSetInstance)
      : SingletonCreateTypes(std::move(types)),
        DestroyOnLoad(destroyInstanceOnSceneLoad),
        ResourcesLoadPath(std::move(resourcesPath)),
        AllowSetInstance(allowSetInstance) {}
};

}  // namespace Third
