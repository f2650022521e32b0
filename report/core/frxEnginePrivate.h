#pragma once
// What the engine's two files share (the page run and the nested runs), and nothing else uses.

#include "platform/classes/Object.h"

namespace frx_engine {

template <class T>
bool IsKind(const TObject* o) {
    return dynamic_cast<const T*>(o) != nullptr;
}

// Objects whose stretched height stays below this much more than their height did not grow.
inline constexpr double kEpsilon = 0.0001;

}  // namespace frx_engine
