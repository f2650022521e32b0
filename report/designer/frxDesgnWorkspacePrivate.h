#pragma once
// Shared by the workspace's own files: rounding as the designer does it.

#include <cmath>

namespace frx_workspace {

// To the nearest integer, halves to even.
inline int Round(double v) { return int(std::nearbyint(v)); }
// Positions written back after a drag keep 8 decimal places, so repeated steps of a grid that
// is no whole number do not pile up binary noise.
inline double Round8(double v) { return std::nearbyint(v * 1e8) / 1e8; }
// The side of a selection marker, screen pixels.
inline int MarkerSize(double scale) noexcept { return scale < 0.7 ? 3 : scale <= 1.7 ? 5 : 7; }

}  // namespace frx_workspace
