#include "canvas/coursekind.h"

#include "shell/globals.h"
#include "shell/pictures.h"

#include <array>
#include <vector>

namespace {

using Group = CourseKind::Group;

// The four cone buttons show the picture they add; the three arrow buttons
// have icons of their own.  In the third row of buttons the left arrow
// stands on the right and the right arrow on the left.
constexpr CourseKind kinds[] = {
    {"cone", &Pictures::Cone_Top, &Globals::ConeSize, Group::Cones, "toolOrangeCone", &Pictures::Cone_Top,
     {7, 7}, 0},
    {"marker", &Pictures::Cone_Top_Green, &Globals::ConeSize, Group::Cones, "toolGreenCone",
     &Pictures::Cone_Top_Green, {55, 7}, 1},
    {"pointer", &Pictures::Cone_Pointer_Orange, &Globals::PointerSize, Group::Pointers, "toolOrangePointer",
     &Pictures::Cone_Pointer_Orange, {7, 38}, 2},
    {"marker_pointer", &Pictures::Cone_Pointer_Green, &Globals::PointerSize, Group::Pointers,
     "toolGreenPointer", &Pictures::Cone_Pointer_Green, {55, 38}, 3},
    {"directional", &Pictures::direction_arrow, &Globals::DirectionalSize, Group::Directionals, "toolArrow",
     &Pictures::direction_icon, {7, 100}, 6},
    {"directional_left", &Pictures::direction_left_arrow, &Globals::DirectionalSize, Group::Directionals,
     "toolArrowLeft", &Pictures::direction_left_icon, {55, 69}, 4},
    {"directional_right", &Pictures::direction_right_arrow, &Globals::DirectionalSize, Group::Directionals,
     "toolArrowRight", &Pictures::direction_right_icon, {7, 69}, 5},
};

constexpr size_t kindCount = std::size(kinds);

constexpr std::array<const CourseKind *, kindCount> buttons = [] {
    std::array<const CourseKind *, kindCount> order {};
    for (const CourseKind &kind : kinds)
        order[kind.toolOrder] = &kind;
    return order;
}();

// Each button's place is taken by exactly one kind.
static_assert([] {
    for (const CourseKind *kind : buttons)
        if (!kind)
            return false;
    return true;
}());

} // namespace

std::span<const CourseKind> CourseKind::all()
{
    return kinds;
}

std::span<const CourseKind *const> CourseKind::inToolOrder()
{
    return buttons;
}

const CourseKind *CourseKind::find(const QString &type)
{
    for (const CourseKind &kind : kinds)
        if (type == QLatin1String(kind.type))
            return &kind;
    return nullptr;
}

const QString &CourseKind::typeName() const
{
    static const std::vector<QString> names = [] {
        std::vector<QString> all;
        for (const CourseKind &each : kinds)
            all.push_back(QString::fromLatin1(each.type));
        return all;
    }();
    return names[index()];
}
