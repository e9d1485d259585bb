#pragma once

#include <QString>

// How a running transfer shows its progress, a fraction where 1 means complete. Any value, also one
// that is not a number, shows something sensible.
namespace transferProgress {

// The whole percentage, truncated toward zero, then "%": 0.999 shows "99%", 1.2 shows "120%"; a
// value that is not finite shows "0%".
QString percentText(double progress);
// The share of the bar that is filled: the progress held to 0 to 1, 0 for a value that is not a number.
double barFraction(double progress);

}  // namespace transferProgress
