#pragma once
// The state of a run as JSON: the scene, the store, the analytics events, and every active object with its
// components' registered fields.
#include <string>

namespace rk {
class Engine;
class ProgressStore;
std::string DumpState(Engine& engine, const ProgressStore& store);
}  // namespace rk
