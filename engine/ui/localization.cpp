/*
 * Keeps one process-wide table of translations, language to term to text, together with the
 * current language. The folder and resource loaders both hand file text to LoadLanguageText, which
 * flattens the JSON and passes the terms to AddLanguage. The first language added becomes the
 * current one, so lookups work without a switch. SetCurrentLanguage raises the shared event, and
 * enabled Localize components answer it by rewriting their Text.
 */
#include "engine/ui/localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

struct State {
  std::map<std::string, std::map<std::string, std::string>> languages;
  // Languages as they were added, an order the map loses by sorting. It decides which one wins a
  // match that ignores regions.
  std::vector<std::string> order;
  std::string current;
  Event<> changed;
};
State& S() {
  static State s;
  return s;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
// Cuts at the first '(', '-' or '_' and trims trailing spaces: "English (US)" becomes "English"
// and "pt-BR" becomes "pt".
std::string WithoutRegion(const std::string& s) {
  size_t cut = s.find_first_of("(-_");
  std::string base = cut == std::string::npos ? s : s.substr(0, cut);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  return base;
}

// Recurses into objects with the joined key as the new prefix; numbers, arrays and nulls are
// dropped.
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string>& out) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "/" + it.key();
    if (it->is_object()) Flatten(*it, key, out);
    else if (it->is_string()) out[key] = it->get<std::string>();
  }
}

// An exact match anywhere beats a regional one: with en-US and en-GB added in that order, "en-gb"
// finds en-GB while "en" finds en-US. The pointer goes into the order list, so adding or clearing
// languages can invalidate it.
const std::string* FindLanguage(const std::string& name, bool ignoreRegion) {
  for (const auto& l : S().order) {
    if (Lower(l) == Lower(name)) return &l;
  }
  if (!ignoreRegion) return nullptr;
  for (const auto& l : S().order) {
    if (Lower(WithoutRegion(l)) == Lower(WithoutRegion(name))) return &l;
  }
  return nullptr;
}

}  // namespace

void LocalizationManager::AddLanguage(const std::string& language, std::map<std::string, std::string> terms) {
  auto& s = S();
  // Must run before the operator[] below, which creates the entry and would make every language
  // look known.
  if (!s.languages.contains(language)) s.order.push_back(language);
  auto& table = s.languages[language];
  // Merges: a repeated term takes the newer text, and terms absent from this call stay.
  for (auto& [k, v] : terms) table[k] = std::move(v);
  if (s.current.empty()) s.current = language;
}

bool LocalizationManager::LoadLanguageText(const std::string& text, const std::string& fallbackName) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogWarning("Localization file for " + fallbackName + " is not a JSON object");
    return false;
  }
  std::string name = fallbackName;
  std::map<std::string, std::string> terms;
  if (doc.contains("terms") && doc["terms"].is_object()) {
    if (doc.contains("language") && doc["language"].is_string()) name = doc["language"].get<std::string>();
    Flatten(doc["terms"], "", terms);
  } else {
    Flatten(doc, "", terms);
  }
  AddLanguage(name, std::move(terms));
  return true;
}

int LocalizationManager::LoadFromDirectory(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) {
    Debug::LogWarning("Cannot read localization folder " + directory);
    return 0;
  }
  // Directory order is unspecified; sorting fixes which language comes first and which file wins a
  // repeated term.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& f : files) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    if (in && LoadLanguageText(text.str(), f.stem().string())) ++loaded;
  }
  return loaded;
}

int LocalizationManager::LoadFromResources(const std::string& prefix) {
  int loaded = 0;
  for (const auto& path : Resources::List(prefix)) {
    if (!path.ends_with(".json")) continue;
    auto stem = std::filesystem::path(path).stem().string();
    if (LoadLanguageText(*Resources::LoadText(path), stem)) ++loaded;
  }
  return loaded;
}

// Subscribers stay and no event is raised, so shown texts keep their words until the next
// OnLocalize.
void LocalizationManager::Clear() {
  auto& s = S();
  s.languages.clear();
  s.order.clear();
  s.current.clear();
}

bool LocalizationManager::TryGetTranslation(const std::string& term, std::string& out) {
  auto& s = S();
  auto lang = s.languages.find(s.current);
  if (lang == s.languages.end()) return false;
  auto it = lang->second.find(term);
  // An empty translation counts as missing; out is left untouched.
  if (it == lang->second.end() || it->second.empty()) return false;
  out = it->second;
  return true;
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
  std::string out;
  return TryGetTranslation(term, out) ? out : term;
}

const std::string& LocalizationManager::CurrentLanguage() { return S().current; }

bool LocalizationManager::SetCurrentLanguage(const std::string& language) {
  const std::string* found = FindLanguage(language, true);
  if (!found) return false;
  // Compares the stored spelling, so asking for "english" while "English" is current raises
  // nothing.
  if (*found != S().current) {
    // Set before the event, because its handlers look terms up in the current language.
    S().current = *found;
    S().changed();
  }
  return true;
}

bool LocalizationManager::HasLanguage(const std::string& language, bool ignoreRegion) {
  return FindLanguage(language, ignoreRegion) != nullptr;
}

std::vector<std::string> LocalizationManager::GetAllLanguages() { return S().order; }
Event<>& LocalizationManager::OnLocalizeEvent() { return S().changed; }

void Localize::SetTerm(const std::string& term) {
  Term = term;
  OnLocalize();
}

void Localize::OnLocalize() {
  Text* t = target ? target : GetComponent<Text>();
  if (t && !Term.empty()) t->text = LocalizationManager::GetTranslation(Term);
}

void Localize::OnEnable() {
  // The callback holds a raw this, so OnDisable must drop the subscription.
  subscription_ = LocalizationManager::OnLocalizeEvent().Subscribe([this] { OnLocalize(); });
  // The language may have changed while this was disabled.
  OnLocalize();
}

void Localize::OnDisable() { subscription_.Dispose(); }

}  // namespace engine
