/*
 * Gives each object a process-wide id, counted atomically from 1, and a life token.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int64_t> nextId{1};
}
Object::Object() : id_(nextId++), life_(std::make_shared<char>(0)) {}
Object::~Object() = default;
}  // namespace engine
