#include "content/holes/hole_library.h"

#include "content/holes/hole_file.h"
#include "engine/core/resources.h"

namespace golf {
namespace {
// The setting's folder is named like its enumerator (and its scene): "GreenPark".
std::string FolderName(SettingType setting) {
  for (const auto& entry : EnumTraits<SettingType>::entries) {
    if (entry.value == setting) return std::string(entry.name);
  }
  return {};
}
}  // namespace

std::vector<std::shared_ptr<const HoleDefinition>> HoleLibrary::Load(SettingType setting) {
  const std::string folder = ResourceFolder + FolderName(setting) + "/";
  std::vector<std::shared_ptr<const HoleDefinition>> holes;
  for (const std::string& path : engine::Resources::List(folder)) {
    holes.push_back(std::make_shared<const HoleDefinition>(HoleFile::Parse(engine::Resources::LoadBytes(path), path)));
  }
  return holes;
}

std::vector<engine::PrefabRef> HoleLibrary::Templates(SettingType setting, const CourseSurfaces& surfaces,
                                                      const HoleDresser& dress) {
  std::vector<engine::PrefabRef> templates;
  for (auto& hole : Load(setting)) templates.push_back(HoleBuilder::MakePrefab(std::move(hole), surfaces, dress));
  return templates;
}

}  // namespace golf
