#pragma once
// The seven course kinds, one row each: the type text that objects and map
// files carry, the built-in picture, the size setting that scales it and
// the size group that rescales it with its neighbours, and the tool button
// that adds it (its name, icon and place).  The rows stand in the types'
// order, the order a type text is compared in; the buttons keep an order of
// their own, which ends with the left, right and straight arrows.

#include <QImage>
#include <QPoint>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>

struct CourseKind {
    // The kinds that one size setting and one slider of the Object Size
    // window scale together.
    enum class Group { Cones, Pointers, Directionals };

    const char *type;
    const QImage &(*picture)();
    int64_t *size;
    Group group;
    const char *toolName;
    const QImage &(*toolIcon)();
    QPoint toolPlace;
    // The button's place among the seven, which is also the focus order.
    size_t toolOrder;

    // The seven in the types' order: cone, marker, pointer, marker_pointer,
    // directional, directional_left, directional_right.
    static std::span<const CourseKind> all();
    // The seven in the buttons' order: toolOrangeCone, toolGreenCone,
    // toolOrangePointer, toolGreenPointer, toolArrowLeft, toolArrowRight,
    // toolArrow.
    static std::span<const CourseKind *const> inToolOrder();
    // The kind of that type text, compared exactly; nullptr for any other
    // text.
    static const CourseKind *find(const QString &type);

    // The row's place in all().
    size_t index() const { return size_t(this - all().data()); }
    // The type text, made once: every object of a kind can share it.
    const QString &typeName() const;
};
