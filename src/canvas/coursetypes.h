#pragma once
// The seven course object types: the type string that an object and the map
// file carry, and the built-in picture of each, in the order of the type
// table (cones, pointer cones, arrows).

#include <QImage>
#include <QString>

namespace CourseTypes {

struct Type {
    QString name;
    const QImage &(*picture)();
};

// The seven, in table order.
const QList<Type> &all();

// The built-in picture of a type, or nullptr when the string is none of the
// seven (compared exactly).
const QImage *builtInPicture(const QString &type);

inline bool isType(const QString &type) { return builtInPicture(type) != nullptr; }

} // namespace CourseTypes
