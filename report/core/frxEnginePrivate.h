#pragma once
// What the engine's two files share (the page run and the nested runs), and nothing else uses.

#include "platform/classes/Object.h"

namespace frx_engine {

// Whether o is a T (a report class): through the class chain every report class registers,
// which the engine asks of every band it shows several times.
template <class T>
bool IsKind(const TObject* o) {
    return o && o->ClassType()->InheritsFrom(T::StaticClass());
}

// Objects whose stretched height stays below this much more than their height did not grow.
inline constexpr double kEpsilon = 0.0001;

}  // namespace frx_engine
