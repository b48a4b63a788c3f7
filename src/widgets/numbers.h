#pragma once
// Reading numbers out of what a user types, and carrying 64-bit values into
// the int that the controls take without overflow.

#include <QStringView>
#include <cstdint>

namespace Numbers {

// The decimal number that text begins with (after any leading spaces): an
// optional sign, digits with an optional fraction, an optional exponent.
// Digits are decimal digits of any script, as a keyboard of that script
// types them (Arabic-Indic, Persian, full-width and the like).
// 0 when the text does not begin with a number.  A number too large for a
// double reads as plus or minus infinity.
double leadingNumber(QStringView text);

// Held at the int limits, for the controls that take an int.
int clampToInt(int64_t value);

} // namespace Numbers
