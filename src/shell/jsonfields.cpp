#include "shell/jsonfields.h"

#include <limits>

namespace {

// Walks a text without building it, counting its values and how deep they
// nest, and stops at the first one past the bounds.  Parsing with a
// callback would do the same while building, but that parser looks through
// the whole enclosing array at the end of each object in it: a list of a
// hundred thousand objects would take billions of steps.
class Bounds : public nlohmann::json_sax<JsonFields::document>
{
public:
    bool overLimit = false;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t &) override { return value(); }
    bool string(string_t &) override { return value(); }
    bool binary(binary_t &) override { return value(); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t &) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    // Malformed text ends the walk with overLimit still false, which is how parse() tells it from
    // text that is too large.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    // The millionth value still passes and the next one stops the walk; returning false makes
    // sax_parse() return false too. Object keys are not counted.
    bool value()
    {
        if (++mValues <= JsonFields::maxValues)
            return true;
        overLimit = true;
        return false;
    }
    bool open()
    {
        // Checked before counting, so 64 nested levels pass and the 65th opening bracket is
        // refused. A container also counts as one value.
        if (mDepth >= JsonFields::maxDepth) {
            overLimit = true;
            return false;
        }
        ++mDepth;
        return value();
    }
    bool close()
    {
        --mDepth;
        return true;
    }

    long mValues = 0;
    int mDepth = 0;
};

// The pointer leads into object itself, so it holds only while object lives unchanged.
const JsonFields::document *member(const JsonFields::document &object, const std::string &key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

JsonFields::document JsonFields::parse(std::string_view text, bool *overLimit)
{
    if (overLimit)
        *overLimit = false;
    // The parser takes a NUL byte for the end of its text, so that whatever
    // follows one would go unseen; no JSON text holds one.
    if (text.find('\0') != std::string_view::npos)
        return document(document::value_t::discarded);
    Bounds bounds;
    const bool withinBounds = document::sax_parse(text.begin(), text.end(), &bounds);
    if (overLimit)
        *overLimit = bounds.overLimit;
    if (!withinBounds)
        return document(document::value_t::discarded);
    return document::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

std::optional<int64_t> JsonFields::integer(const document &object, const std::string &key)
{
    const document *value = member(object, key);
    if (!value || !value->is_number_integer())
        return std::nullopt;
    // The parser stores numbers without a minus sign as unsigned, so 9223372036854775808 arrives
    // here and is refused, while 9223372036854775807 passes. A text of 2.0 is a float and was
    // turned away above.
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<uint64_t>();
        if (unsignedValue > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(unsignedValue);
    }
    return value->get<int64_t>();
}

std::optional<double> JsonFields::number(const document &object, const std::string &key)
{
    const document *value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

std::optional<bool> JsonFields::boolean(const document &object, const std::string &key)
{
    const document *value = member(object, key);
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

const std::string *JsonFields::text(const document &object, const std::string &key)
{
    const document *value = member(object, key);
    if (!value || !value->is_string())
        return nullptr;
    return &value->get_ref<const std::string &>();
}
