#pragma once
// Recorded runs grouped by hole name. The stored form is the flat list of records in a
// versioned little-endian binary file; groups and their order are rebuilt from it on loading.
// Version 2 ends with a CRC-32 of everything before it, so a damaged file is refused instead of
// playing wrong runs; version 1 files (no checksum) are still read.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "match/ball_level_record.h"

namespace golf {

// A replay file that cannot be read: bad header, truncated, inconsistent lengths or counts, or a
// time or position that is not a finite number.
class RecordsFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RecordsDictionary {
 public:
  static constexpr uint32_t OldestFormatVersion = 1;
  static constexpr uint32_t FormatVersion = 2;

  void AddRecord(const std::string& levelName, std::shared_ptr<BallLevelRecord> record);
  void Add(const std::string& levelName, std::shared_ptr<BallLevelRecord> record) { AddRecord(levelName, std::move(record)); }
  // The records of a hole, in order; null when the hole has none.
  const std::vector<std::shared_ptr<BallLevelRecord>>* Find(const std::string& levelName) const;
  // Hole names in the order their groups were created.
  const std::vector<std::string>& LevelNames() const { return order; }

  // The stored form: every record of every group, group by group.
  void OnBeforeSerialize();
  // Rebuilds the groups from the stored form.
  void OnAfterDeserialize();

  // Throws std::invalid_argument, writing nothing, for a record the reader would refuse or leave
  // out (a name too long, an unknown mode, no samples, a time or position that is no number).
  std::vector<uint8_t> Serialize();
  // Reads every version from OldestFormatVersion to FormatVersion. Throws RecordsFormatError,
  // also for a newer version than this game knows. Records that cannot be played (no samples, a
  // game mode this version does not know) are left out with a warning.
  static RecordsDictionary Deserialize(std::span<const uint8_t> bytes);
  void SaveToFile(const std::string& path);
  static RecordsDictionary LoadFromFile(const std::string& path);

  std::vector<std::shared_ptr<BallLevelRecord>> values;

 private:
  std::unordered_map<std::string, std::vector<std::shared_ptr<BallLevelRecord>>> records;
  std::vector<std::string> order;
};

}  // namespace golf
