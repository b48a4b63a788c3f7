/*
 * Keeps the setting keys in one constant table and hands it out in two orders. The rows stand in
 * reader order, and the writer gets pointers to those same rows sorted by `written`, so each key
 * is spelled in one place. A compile-time check ties both orders together: a misplaced row stops
 * the build.
 */
#include "mapfile/mapsettingkeys.h"

namespace {

constexpr std::array<MapSettingKey, 10> keys = {{
    {MapSetting::GridHorzontal, "slGridHorzontal", 1, &MapSettings::GridHorzontal, nullptr},
    {MapSetting::GridHorizMax, "slGridHorzontalMax", 2, &MapSettings::GridHorizMax, nullptr},
    {MapSetting::ShowGrid, "showGrid", 3, nullptr, &MapSettings::ShowGrid},
    {MapSetting::GridSize, "slGridSize", 0, &MapSettings::GridSize, nullptr},
    {MapSetting::GateDivWidth, "GateDivWidth", 4, &MapSettings::GateDivWidth, nullptr},
    {MapSetting::GateWidth, "GateWidth", 5, &MapSettings::GateWidth, nullptr},
    {MapSetting::ConeSize, "ConeSize", 6, &MapSettings::ConeSize, nullptr},
    {MapSetting::DirectionalSize, "DirectionalSize", 7, &MapSettings::DirectionalSize, nullptr},
    {MapSetting::PointerSize, "PointerSize", 8, &MapSettings::PointerSize, nullptr},
    {MapSetting::SlalomWidth, "SlalomWidth", 9, &MapSettings::SlalomWidth, nullptr},
}};

// Each row stands at its setting's place, each place of the writer is taken
// once, and each row has one field.
constexpr bool wellFormed()
{
    bool placeTaken[keys.size()] = {};
    for (size_t i = 0; i < keys.size(); ++i) {
        const MapSettingKey &row = keys[i];
        // The range of `written` is tested before it indexes placeTaken. The last comparison is
        // true when both member pointers are null or both are set, so it rejects either case.
        if (size_t(row.setting) != i || row.written < 0 || size_t(row.written) >= keys.size()
            || placeTaken[row.written] || (row.number == nullptr) == (row.flag == nullptr))
            return false;
        placeTaken[row.written] = true;
    }
    return true;
}
static_assert(wellFormed(), "the setting keys must be in reader order, each written once, each with one field");

} // namespace

const std::array<MapSettingKey, 10> &MapSettingKeys::readerOrder()
{
    return keys;
}

const std::array<const MapSettingKey *, 10> &MapSettingKeys::writerOrder()
{
    // Built once, on the first call; the pointers stay good because keys lives as long as the
    // program.
    static const std::array<const MapSettingKey *, 10> rows = [] {
        std::array<const MapSettingKey *, 10> ordered{};
        // slGridSize, fourth in the table, has `written` 0 and so lands first. As the places are a
        // permutation of 0 to 9, no entry stays null.
        for (const MapSettingKey &row : keys)
            ordered[size_t(row.written)] = &row;
        return ordered;
    }();
    return rows;
}
