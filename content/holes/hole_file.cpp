/*
 * Reads a hole's JSON text into a HoleDefinition in two stages. Parse checks the version and runs
 * the upgrade steps on the JSON tree, so ReadCurrent has to know only the newest layout. Read
 * leaves a member's default alone when its key is missing, which keeps the defaults in the structs
 * and not here. The helpers report errors without knowing the file; Parse puts the source's name
 * in front as they pass through it.
 */
#include "content/holes/hole_file.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace golf {
namespace {

using nlohmann::json;
using engine::Vector3;

// Version 1 gave the six start positions as a tee: a centre and the step from one ball to the
// next. Version 2 lists the points, so a hole can start its balls anywhere.
void UpgradeFrom1(json& hole) {
  if (!hole.contains("tee")) return;
  // This has to be a copy: the tee is erased from the hole next, and the references below point
  // into the copy.
  const json tee = hole["tee"];
  hole.erase("tee");
  const json& c = tee.at("center");
  const json& a = tee.at("across");
  json starts = json::array();
  for (int i = 0; i < HoleDefinition::StartPositionCount; ++i) {
    // Steps are counted from the middle of the row, so k runs from -2.5 to 2.5 for six balls. With
    // a centre x of 0 and an across x of 0.5 the balls stand at -1.25, -0.75, -0.25, 0.25, 0.75
    // and 1.25. Dividing by 2.0f matters, as whole-number division would give 2 and shift the row
    // off its centre.
    float k = static_cast<float>(i) - (HoleDefinition::StartPositionCount - 1) / 2.0f;
    starts.push_back({c.at(0).get<float>() + k * a.at(0).get<float>(), c.at(1).get<float>() + k * a.at(1).get<float>(),
                      c.at(2).get<float>() + k * a.at(2).get<float>()});
  }
  hole["startPositions"] = std::move(starts);
}

// Upgrades[v - OldestVersion] turns a file of version v into one of version v + 1.
const std::function<void(json&)> Upgrades[] = {UpgradeFrom1};
// One step is needed for each version between the oldest and the current. Raising CurrentVersion
// without adding its step stops the build here, where Parse would otherwise index past the table.
static_assert(std::size(Upgrades) == HoleFile::CurrentVersion - HoleFile::OldestVersion);

// The length must be exactly three. An element that is not a number throws the JSON library's own
// exception, which Parse also turns into a HoleFileError.
Vector3 ReadVector(const json& j) {
  if (!j.is_array() || j.size() != 3) throw HoleFileError("expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Reads the member when present; otherwise `value` keeps the default it was created with.
template <class T>
void Read(const json& j, const char* key, T& value) {
  // This test must come first, because operator[] on a const object is undefined for a missing
  // key.
  if (!j.contains(key)) return;
  const json& member = j[key];
  // Vectors take their own path so that their length is checked; other types use the library's
  // conversion, which throws for a value of the wrong kind.
  if constexpr (std::is_same_v<T, Vector3>) {
    value = ReadVector(member);
  } else {
    value = member.get<T>();
  }
}

// The fallback serves a missing key only. A name that is present must match a table entry exactly,
// including case, so a misspelt surface is an error and does not quietly become ground.
template <class E, size_t N>
E ReadName(const json& j, const char* key, E fallback, const std::pair<const char*, E> (&names)[N]) {
  if (!j.contains(key)) return fallback;
  const std::string text = j[key].get<std::string>();
  for (const auto& [name, value] : names) {
    if (text == name) return value;
  }
  throw HoleFileError(std::string(key) + ": unknown value \"" + text + "\"");
}

// These spellings are part of the file format, so changing one makes existing files unreadable. A
// new surface or shape can be used in a file only once it has a row in its table.
const std::pair<const char*, HoleSurface> SurfaceNames[] = {
    {"ground", HoleSurface::Ground}, {"ice", HoleSurface::Ice},   {"walls", HoleSurface::Walls},
    {"sand", HoleSurface::Sand},     {"snow", HoleSurface::Snow}, {"out", HoleSurface::Out},
    {"scenery", HoleSurface::Scenery}};
const std::pair<const char*, PieceShape> ShapeNames[] = {{"box", PieceShape::Box},
                                                         {"ramp", PieceShape::Ramp},
                                                         {"cylinder", PieceShape::Cylinder},
                                                         {"curve", PieceShape::Curve},
                                                         {"mesh", PieceShape::Mesh}};

HolePiece ReadPiece(const json& j, size_t index) {
  HolePiece piece;
  // A piece without a name is called after its place in the list, counted from 0: the third one
  // becomes "piece2".
  piece.name = "piece" + std::to_string(index);
  Read(j, "name", piece.name);
  // The member's own default is passed as the fallback, so a piece that names neither is a box of
  // ground.
  piece.shape = ReadName(j, "shape", piece.shape, ShapeNames);
  piece.surface = ReadName(j, "surface", piece.surface, SurfaceNames);
  Read(j, "position", piece.position);
  Read(j, "rotation", piece.rotation);
  Read(j, "size", piece.size);
  Read(j, "radius", piece.radius);
  Read(j, "height", piece.height);
  Read(j, "thickness", piece.thickness);
  Read(j, "from", piece.fromDegrees);
  Read(j, "to", piece.toDegrees);
  Read(j, "segments", piece.segments);
  Read(j, "seeThrough", piece.seeThrough);
  // The colour stays unset when the key is missing, which differs from any given colour: unset
  // means the setting's own colour.
  if (j.contains("color")) {
    Vector3 c = ReadVector(j["color"]);
    piece.color = engine::Color(c.x, c.y, c.z);
  }
  if (j.contains("vertices")) {
    for (const json& v : j["vertices"]) piece.vertices.push_back(ReadVector(v));
  }
  Read(j, "triangles", piece.triangles);
  return piece;
}

HoleDefinition ReadCurrent(const json& j) {
  HoleDefinition hole;
  Read(j, "name", hole.name);
  Read(j, "levelTime", hole.levelTime);
  if (j.contains("pieces")) {
    // The size is taken before the new piece is added, so it equals that piece's index.
    for (const json& p : j["pieces"]) hole.pieces.push_back(ReadPiece(p, hole.pieces.size()));
  }
  if (j.contains("startPositions")) {
    for (const json& p : j["startPositions"]) hole.startPositions.push_back(ReadVector(p));
  }
  // A hole without its cup could never be finished; a default place would hide the mistake.
  if (!j.contains("cup")) throw HoleFileError("no \"cup\"");
  {
    const json& c = j["cup"];
    // The position is the only member the cup must give. The others keep the defaults of HoleCup,
    // such as a holeRadius of 0.25.
    if (!c.is_object() || !c.contains("position")) throw HoleFileError("cup: no \"position\"");
    HoleCup& cup = hole.cup;
    Read(c, "position", cup.position);
    Read(c, "holeRadius", cup.holeRadius);
    Read(c, "depth", cup.depth);
    Read(c, "green", cup.green);
    Read(c, "dip", cup.dip);
    Read(c, "dipRadius", cup.dipRadius);
    Read(c, "magnetRadius", cup.magnetRadius);
    Read(c, "magnetTriggerRadius", cup.magnetTriggerRadius);
  }
  if (j.contains("outOfBounds")) {
    for (const json& v : j["outOfBounds"]) {
      HoleVolume volume;
      Read(v, "position", volume.position);
      Read(v, "size", volume.size);
      hole.outOfBounds.push_back(volume);
    }
  }
  if (j.contains("camera")) {
    const json& c = j["camera"];
    // Each camera member is optional by itself, so a file may set the heading and keep the default
    // finish view.
    Read(c, "heading", hole.camera.heading);
    Read(c, "finishView", hole.camera.finishView);
    if (c.contains("pointsOfInterest")) {
      for (const json& p : c["pointsOfInterest"]) {
        CameraPointOfInterest poi;
        Read(p, "position", poi.position);
        Read(p, "radius", poi.radius);
        Read(p, "weight", poi.weight);
        hole.camera.pointsOfInterest.push_back(poi);
      }
    }
  }
  return hole;
}

}  // namespace

HoleDefinition HoleFile::Parse(std::string_view text, const std::string& source) {
  try {
    json j = json::parse(text);
    if (!j.is_object()) throw HoleFileError("not a JSON object");
    if (!j.contains("version")) throw HoleFileError("no \"version\"");
    const int version = j["version"].get<int>();
    if (version < OldestVersion) throw HoleFileError("unknown version " + std::to_string(version));
    if (version > CurrentVersion) {
      throw HoleFileError("version " + std::to_string(version) + " is newer than this game reads (" +
                          std::to_string(CurrentVersion) + ")");
    }
    // Each step lifts the tree by one version, in order. A file of version 1 runs Upgrades[0] once
    // and a file of version 2 skips the loop. The range checks above keep the index inside the
    // table.
    for (int v = version; v < CurrentVersion; ++v) Upgrades[v - OldestVersion](j);
    return ReadCurrent(j);
  } catch (const HoleFileError& e) {
    // An exception thrown from a handler is not caught by its neighbour, so the source's name is
    // added once.
    throw HoleFileError(source + ": " + e.what());
  } catch (const json::exception& e) {
    throw HoleFileError(source + ": " + e.what());
  }
}

}  // namespace golf
