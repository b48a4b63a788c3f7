#include "shell/jsonfields.h"

#include <limits>

namespace {

struct TooDeep {};
struct TooMany {};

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
    long values = 0;
    const document::parser_callback_t guard = [&values](int depth, document::parse_event_t event, document &) {
        const bool opens = event == document::parse_event_t::object_start
            || event == document::parse_event_t::array_start;
        if (opens && depth >= maxDepth)
            throw TooDeep();
        if ((opens || event == document::parse_event_t::value) && ++values > maxValues)
            throw TooMany();
        return true;
    };
    try {
        return document::parse(text.begin(), text.end(), guard, /*allow_exceptions=*/false);
    } catch (const TooDeep &) {
    } catch (const TooMany &) {
    }
    if (overLimit)
        *overLimit = true;
    return document(document::value_t::discarded);
}

std::optional<int64_t> JsonFields::integer(const document &object, const std::string &key)
{
    const document *value = member(object, key);
    if (!value || !value->is_number_integer())
        return std::nullopt;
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
