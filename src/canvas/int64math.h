#pragma once
// Saturating arithmetic for positions and sizes.  A map file can carry any
// 64-bit value, so sums, differences and conversions from double are held at
// the type's limits instead of overflowing.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Int64Math {

inline int64_t add(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

inline int64_t sub(int64_t a, int64_t b)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return difference;
}

// Truncates toward zero; NaN gives 0, values beyond the type its limits.
inline int64_t truncate(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it converts safely.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Beyond this distance from the origin QPainter's rasteriser coordinates are
// no longer safe; nothing drawn further out could show on any canvas.
inline constexpr int64_t drawableLimit = int64_t(1) << 23;

} // namespace Int64Math
