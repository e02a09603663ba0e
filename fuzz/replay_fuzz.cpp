// Replay files: a bad one is refused with RecordsFormatError; what is read can be written and read
// again unchanged in number, and played.
#include <span>

#include "fuzz/fuzz_input.h"
#include "match/records_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  golf::RecordsDictionary records;
  try {
    records = golf::RecordsDictionary::Deserialize(std::span<const uint8_t>(data, size));
  } catch (const golf::RecordsFormatError&) {
    return 0;
  }
  for (const auto& record : records.values) {
    record->GetPosition(-1.0f);
    record->GetPosition(record->LevelFinishTime() + 1.0f);
  }
  const auto again = golf::RecordsDictionary::Deserialize(records.Serialize());
  if (again.values.size() != records.values.size()) golf_fuzz::Broken("a read replay file reads back whole");
  return 0;
}
