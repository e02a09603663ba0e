#pragma once
// How the log names an identity: a guest identity id is all a caller needs to obtain that guest's
// credentials, so the log keeps only enough of it to tell identities apart.
#include <string>
#include <string_view>

namespace golf::service {

// "local-1:3f2a9c1e-...-..." → "local-1:3f2a9c…"; the region prefix stays, six characters of the
// rest are kept.
std::string ShortenedId(std::string_view id);

}  // namespace golf::service
