#pragma once
// The table the build generates from resources/ (see cmake/GolfResources.cmake).
namespace engine::detail {
struct PackedResource {
  const char* path;
  const char* begin;
  const char* end;
};
// Terminated by an entry whose path is null.
extern const PackedResource kPackedResources[];
}  // namespace engine::detail
