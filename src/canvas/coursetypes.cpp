/*
 * Keeps one table pairing type strings with picture functions; builtInPicture scans it from the
 * top, and isType rests on that scan.
 */
#include "canvas/coursetypes.h"

#include "shell/pictures.h"

const QList<CourseTypes::Type> &CourseTypes::all()
{
    // Built on the first call and kept, so the returned reference stays valid; holding functions,
    // it fetches no picture until a name matches.
    static const QList<Type> types = {
        {QStringLiteral("cone"), &Pictures::Cone_Top},
        {QStringLiteral("marker"), &Pictures::Cone_Top_Green},
        {QStringLiteral("pointer"), &Pictures::Cone_Pointer_Orange},
        {QStringLiteral("marker_pointer"), &Pictures::Cone_Pointer_Green},
        {QStringLiteral("directional"), &Pictures::direction_arrow},
        {QStringLiteral("directional_left"), &Pictures::direction_left_arrow},
        {QStringLiteral("directional_right"), &Pictures::direction_right_arrow},
    };
    return types;
}

const QImage *CourseTypes::builtInPicture(const QString &type)
{
    for (const Type &entry : all())
        if (entry.name == type)
            return &entry.picture();
    return nullptr;
}
