// The service's GraphQL document parser: text that is not a document is refused with SyntaxError.
#include "fuzz/fuzz_input.h"
#include "service/graphql_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    golf::service::graphql::Parse(golf_fuzz::Text(data, size));
  } catch (const golf::service::graphql::SyntaxError&) {
  }
  return 0;
}
