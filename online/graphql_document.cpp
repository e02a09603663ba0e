/*
 * Builds a GraphQL document in one left-to-right pass, copying the template and putting the
 * prepared text of each known placeholder in its place.
 */
#include "online/graphql_document.h"

namespace golf {

std::string GraphQLDocument::EscapeString(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '`':
        out += "\\u0060";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string GraphQLDocument::Fill(std::string_view documentTemplate,
                                  const std::vector<std::pair<std::string, Value>>& values) {
  std::string out;
  out.reserve(documentTemplate.size() + 64);
  size_t i = 0;
  while (i < documentTemplate.size()) {
    if (documentTemplate[i] == '#') {
      const std::pair<std::string, Value>* best = nullptr;
      for (const auto& entry : values) {
        // With "#ID" and "#IDx" both given, the text "#IDx" takes the second whatever their order
        // in values; of two equal names the first wins.
        if (documentTemplate.substr(i).starts_with(entry.first) && (!best || entry.first.size() > best->first.size())) {
          best = &entry;
        }
      }
      if (best) {
        out += best->second.text;
        i += best->first.size();
        continue;
      }
    }
    // A '#' that begins no given name is copied like other text, so a forgotten value leaves its
    // placeholder in the document without an error.
    out.push_back(documentTemplate[i++]);
  }
  return out;
}

}  // namespace golf
