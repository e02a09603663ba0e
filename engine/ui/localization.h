#pragma once
// Translations of display terms ("MainMenu/Classic") per language, read from data files: one
// JSON file per language in a folder, either {"language": "English", "terms": {...}} or a plain
// object of terms, where nested objects join their keys with '/'. A term without a translation
// in the current language shows as the term itself.
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {

class Text;

class LocalizationManager {
 public:
  // Adds every language file of the folder; returns how many languages were read. Unreadable
  // files are logged and skipped.
  static int LoadFromDirectory(const std::string& directory);
  // Adds every language packed into the executable under the prefix ("localization/").
  static int LoadFromResources(const std::string& prefix);
  // Parses one file's text; false (logged) when it is not a JSON object.
  static bool LoadLanguageText(const std::string& json, const std::string& fallbackName);
  static void AddLanguage(const std::string& language, std::map<std::string, std::string> terms);
  static void Clear();

  static std::string GetTranslation(const std::string& term);
  static bool TryGetTranslation(const std::string& term, std::string& out);
  static const std::string& CurrentLanguage();
  // Ignores unknown languages; raises OnLocalizeEvent when the language really changes.
  static bool SetCurrentLanguage(const std::string& language);
  // Matches case-insensitively; a region in parentheses or after '-' is ignored when asked to.
  static bool HasLanguage(const std::string& language, bool ignoreRegion = true);
  static std::vector<std::string> GetAllLanguages();
  static Event<>& OnLocalizeEvent();
};

// Keeps a Text showing the translation of its term in the current language.
class Localize : public Behaviour {
 public:
  std::string Term;
  Text* target = nullptr;  // the Text on the same object when unset
  void SetTerm(const std::string& term);
  void OnLocalize();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription subscription_;
};

}  // namespace engine
