/*
 * Splits a raw request target into a decoded path and ordered query pairs, and finds headers by
 * name whatever their case. The target is cut at its separators before each piece is decoded, so
 * an escaped %26 or %3D stays inside its name or value.
 */
#include "service/http_message.h"

#include <cctype>

namespace golf::service {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative values, which a signed char above
    // 127 would give.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A % without two hex digits after it is kept literally: "%41" becomes 4 * 16 + 1 = 65, 'A',
    // while "%4" stays unchanged.
    if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += plusIsSpace && c == '+' ? ' ' : c;
    }
  }
  return out;
}

}  // namespace

void SplitRequestTarget(std::string_view target, HttpRequest& request) {
  const auto question = target.find('?');
  // Without a '?', npos makes substr take the whole target; '+' stays literal in a path.
  request.path = Decode(target.substr(0, question), false);
  request.query.clear();
  if (question == std::string_view::npos) return;
  std::string_view rest = target.substr(question + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    // Only the first '=' splits, so "a=b=c" gives "b=c"; "a" and "a=" both give an empty value.
    request.query.emplace_back(Decode(pair.substr(0, eq), true),
                               eq == std::string_view::npos ? std::string{} : Decode(pair.substr(eq + 1), true));
  }
}

std::vector<std::string> HttpRequest::HeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) values.push_back(value);
  }
  return values;
}

// The first match wins; an absent header and an empty one look alike.
std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

}  // namespace golf::service
