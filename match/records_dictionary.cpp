/*
 * Turns groups of recorded runs into one block of bytes and back, and moves that block to and from
 * a file. Saving flattens the groups into values, checks each record, then writes header, records
 * and checksum; loading reads the fields in the same order, checks as it goes, and regroups the
 * flat list at the end. A field added to the layout must therefore be added on both sides in the
 * same place, and to MinRecordSize. Saving refuses what loading would refuse or leave out, so
 * CheckWritable and Deserialize have to change together.
 */
#include "match/records_dictionary.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace golf {

namespace {

constexpr char Magic[4] = {'G', 'R', 'P', 'L'};
// Names are short; a longer one means the file is damaged.
constexpr uint32_t MaxNameLength = 1024;
// Smallest record: two empty names, four 32-bit fields and a sample count.
constexpr size_t MinRecordSize = 4 + 4 + 4 * 4 + 4;
constexpr size_t SampleSize = 3 * 4;
// Magic and version, 4 + 4 = 8 bytes. The record count is not part of it; the Reader starts there.
constexpr size_t HeaderSize = sizeof(Magic) + 4;
constexpr size_t ChecksumSize = 4;
// Versions from this one on end with the checksum.
constexpr uint32_t FirstChecksummedVersion = 2;

// CRC-32 (IEEE 802.3, as zip and PNG use it).
constexpr std::array<uint32_t, 256> CrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Bit-reversed form of the polynomial, so bits leave at the low end and the table fits the
    // right shifts in Crc32.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// Starts from all ones and inverts the result, as the standard asks; an empty span gives 0.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = CrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Does not check the range: the caller must know that four bytes exist at the offset.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

class Writer {
 public:
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void Str(const std::string& s) {
    // The length counts bytes, with no terminator after them; CheckWritable has already capped
    // names, so the cast loses nothing.
    U32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes(b) {}
  size_t Remaining() const { return bytes.size() - pos; }
  // Compares against what is left instead of adding n to pos, so a huge n cannot overflow. Since
  // pos advances only after this check, it never passes the end and Remaining cannot wrap.
  void Need(size_t n, const char* what) const {
    if (Remaining() < n) throw RecordsFormatError(std::string("replay file truncated while reading ") + what);
  }
  uint32_t U32(const char* what) {
    Need(4, what);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[pos + i]) << (8 * i);
    pos += 4;
    return v;
  }
  int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
  float F32(const char* what) { return std::bit_cast<float>(U32(what)); }
  std::string Str(const char* what) {
    uint32_t n = U32(what);
    if (n > MaxNameLength) throw RecordsFormatError(std::string("replay file has an implausible length for ") + what);
    Need(n, what);
    std::string s(reinterpret_cast<const char*>(bytes.data() + pos), n);
    pos += n;
    return s;
  }

 private:
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

// The reader's rules, applied before anything is written: a file this game saves loads whole.
void CheckWritable(const BallLevelRecord& r, size_t index) {
  auto refuse = [&](const std::string& why) {
    throw std::invalid_argument("cannot save replay record " + std::to_string(index) + " of '" + r.levelName + "': " + why);
  };
  if (r.levelName.size() > MaxNameLength || r.playerId.size() > MaxNameLength) refuse("a name is too long");
  if (r.gameMode != static_cast<int>(GameMode::Classic) && r.gameMode != static_cast<int>(GameMode::Race))
    refuse("unknown game mode " + std::to_string(r.gameMode));
  if (!std::isfinite(r.levelFinishTime)) refuse("its finish time is not a number");
  if (r.positions.empty()) refuse("it has no samples");
  for (const auto& p : r.positions) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) refuse("a position is not a number");
  }
}

}  // namespace

void RecordsDictionary::AddRecord(const std::string& levelName, std::shared_ptr<BallLevelRecord> record) {
  auto [it, created] = records.try_emplace(levelName);
  // created is true only for a name's first record, so order lists each name once.
  if (created) order.push_back(levelName);
  it->second.push_back(std::move(record));
}

const std::vector<std::shared_ptr<BallLevelRecord>>* RecordsDictionary::Find(const std::string& levelName) const {
  auto it = records.find(levelName);
  return it == records.end() ? nullptr : &it->second;
}

void RecordsDictionary::OnBeforeSerialize() {
  values.clear();
  for (const std::string& name : order) {
    // at() cannot miss: names enter order and records together in AddRecord and leave together in
    // OnAfterDeserialize.
    const auto& list = records.at(name);
    values.insert(values.end(), list.begin(), list.end());
  }
}

void RecordsDictionary::OnAfterDeserialize() {
  records.clear();
  order.clear();
  // The key is the record's own levelName, not the name AddRecord once got for it, since the file
  // stores only the former.
  for (const auto& record : values) AddRecord(record->levelName, record);
}

std::vector<uint8_t> RecordsDictionary::Serialize() {
  OnBeforeSerialize();
  for (size_t i = 0; i < values.size(); ++i) CheckWritable(*values[i], i);
  Writer w;
  w.bytes.insert(w.bytes.end(), std::begin(Magic), std::end(Magic));
  w.U32(FormatVersion);
  w.U32(static_cast<uint32_t>(values.size()));
  for (const auto& r : values) {
    w.Str(r->levelName);
    w.Str(r->playerId);
    w.I32(r->startPositionIndex);
    w.I32(r->gameMode);
    w.F32(r->levelFinishTime);
    w.I32(r->levelTurnsCount);
    w.U32(static_cast<uint32_t>(r->positions.size()));
    for (const auto& p : r->positions) {
      w.F32(p.x);
      w.F32(p.y);
      w.F32(p.z);
    }
  }
  // The argument is computed before U32 appends, so the checksum covers all bytes up to itself but
  // not its own.
  w.U32(Crc32(w.bytes));
  // bytes is a member of a local, which return would copy without the explicit move.
  return std::move(w.bytes);
}

RecordsDictionary RecordsDictionary::Deserialize(std::span<const uint8_t> bytes) {
  // The size test comes first, so memcmp never reads past a shorter input.
  if (bytes.size() < sizeof(Magic) || std::memcmp(bytes.data(), Magic, sizeof(Magic)) != 0)
    throw RecordsFormatError("not a replay file (bad header)");
  if (bytes.size() < HeaderSize) throw RecordsFormatError("replay file truncated while reading the version");
  const uint32_t version = ReadU32(bytes, sizeof(Magic));
  if (version < OldestFormatVersion) throw RecordsFormatError("unknown replay file version " + std::to_string(version));
  if (version > FormatVersion) {
    throw RecordsFormatError("replay file version " + std::to_string(version) + " is newer than this game reads (" +
                             std::to_string(FormatVersion) + ")");
  }
  const bool checksummed = version >= FirstChecksummedVersion;
  if (checksummed && bytes.size() < HeaderSize + ChecksumSize)
    throw RecordsFormatError("replay file truncated while reading the checksum");
  // A checksummed file has its last four bytes set aside here, so they are not taken for record
  // data or for leftovers after the last record.
  const std::span<const uint8_t> checked = checksummed ? bytes.first(bytes.size() - ChecksumSize) : bytes;
  Reader r(checked.subspan(HeaderSize));
  uint32_t count = r.U32("the record count");
  // Dividing keeps the test free of overflow and bounds the loop by the real size. With
  // MinRecordSize 28, 100 remaining bytes allow 100 / 28 = 3 records, so a claim of 4 is refused.
  if (count > r.Remaining() / MinRecordSize)
    throw RecordsFormatError("replay file claims " + std::to_string(count) + " records but is too short for them");
  RecordsDictionary dictionary;
  for (uint32_t i = 0; i < count; ++i) {
    auto record = std::make_shared<BallLevelRecord>();
    record->levelName = r.Str("a hole name");
    record->playerId = r.Str("a player id");
    record->startPositionIndex = r.I32("a start position");
    record->gameMode = r.I32("a game mode");
    record->levelFinishTime = r.F32("a finish time");
    // Such an opponent would never show nor hole out, and the standings could not order it.
    if (!std::isfinite(record->levelFinishTime))
      throw RecordsFormatError("replay record " + std::to_string(i) + " has a finish time that is not a number");
    record->levelTurnsCount = r.I32("a stroke count");
    uint32_t samples = r.U32("a sample count");
    // Tested before the vector is allocated, so a damaged count cannot ask for gigabytes. 30 bytes
    // left hold 30 / 12 = 2 samples.
    if (samples > r.Remaining() / SampleSize)
      throw RecordsFormatError("replay record " + std::to_string(i) + " claims " + std::to_string(samples) +
                               " samples but the file is too short for them");
    // Exactly the samples: a loaded run records nothing more.
    std::vector<engine::Vector3> positions(samples);
    for (auto& p : positions) {
      p.x = r.F32("a sample");
      p.y = r.F32("a sample");
      p.z = r.F32("a sample");
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        throw RecordsFormatError("replay record " + std::to_string(i) + " has a position that is not a number");
    }
    record->positions = std::move(positions);
    const std::string which = "Replay record of '" + record->levelName + "' from start " +
                              std::to_string(record->startPositionIndex);
    // Both skips come after the samples were read: the reader then stands at the next record, and
    // the rest of the file still parses.
    if (samples == 0) {
      engine::Debug::LogWarning(which + " has no samples; left out");
      continue;
    }
    // Modes only ever get added: a newer game's record is skipped, the rest of the file stays.
    if (record->gameMode != static_cast<int>(GameMode::Classic) && record->gameMode != static_cast<int>(GameMode::Race)) {
      engine::Debug::LogWarning(which + " has unknown game mode " + std::to_string(record->gameMode) + "; left out");
      continue;
    }
    dictionary.values.push_back(std::move(record));
  }
  if (r.Remaining() != 0) throw RecordsFormatError("replay file has " + std::to_string(r.Remaining()) + " bytes after its last record");
  // Last, so every damage the layout shows is named as such.
  if (checksummed && Crc32(checked) != ReadU32(bytes, checked.size()))
    throw RecordsFormatError("replay file is damaged (its checksum does not match)");
  // values holds only the kept records by now, so a hole whose records were all left out gets no
  // group.
  dictionary.OnAfterDeserialize();
  return dictionary;
}

void RecordsDictionary::SaveToFile(const std::string& path) {
  // Serialize runs first: opening truncates the file, so a refused record must throw before that
  // to leave the old file intact.
  auto bytes = Serialize();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes reach the disk on close; a full disk only shows there.
  out.close();
  // The stream's failure flags stay set, so this one test covers open, write and close.
  if (!out) throw std::runtime_error("cannot write replay file " + path);
}

RecordsDictionary RecordsDictionary::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open replay file " + path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Deserialize(bytes);
}

}  // namespace golf
