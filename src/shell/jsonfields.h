#pragma once
// Reading the editor's JSON files (the map file and the preference file):
// parsing with a bound on nesting, and taking members by kind.  A member
// counts only when its value is of the field's kind: an integer field takes
// a JSON integer that fits in 64 signed bits (never a fraction, never a
// number beyond that range), a number field takes any JSON number.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace JsonFields {

// What the writers build: members stay in the order they are added.
using json = nlohmann::ordered_json;
// What the readers get: members found by key.  An ordered object finds and
// inserts by walking its members, so parsing one with many members would
// take time that grows with their square; a file of a few megabytes could
// hang the editor.
using document = nlohmann::json;

// Deeper than this no file of ours goes; deeper text is refused unparsed.
constexpr int maxDepth = 64;
// More values than this no file of ours holds (a course of a hundred
// thousand objects stays below it); a text with more is refused rather than
// built up in memory.
constexpr long maxValues = 1000000;

// The parsed text, or a discarded value when it is not JSON (a NUL byte
// anywhere, or anything but white space after the value, makes it none),
// nests too deep or holds too many values; overLimit, when given, tells the
// last two apart from the first.
document parse(std::string_view text, bool *overLimit = nullptr);

std::optional<int64_t> integer(const document &object, const std::string &key);
std::optional<double> number(const document &object, const std::string &key);
std::optional<bool> boolean(const document &object, const std::string &key);
// A string member, or nothing; the pointer stays valid while object lives.
const std::string *text(const document &object, const std::string &key);

} // namespace JsonFields
