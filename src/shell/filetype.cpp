/*
 * Turns the stored extension lists into the filter strings that Qt's file dialogs parse.
 */
#include "shell/filetype.h"

QStringList FileType::patterns() const
{
    QStringList result;
    // ".jpe;.jpg" gives "*.jpe" and "*.jpg"; a trailing ";" adds nothing.
    for (const QString &extension : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = extension.trimmed();
        result << (trimmed.startsWith(QLatin1Char('*')) ? trimmed : QLatin1Char('*') + trimmed);
    }
    return result;
}

QString FileType::filter() const
{
    return joinedFilter({this});
}

QString FileType::joinedFilter(const QList<const FileType *> &types)
{
    QStringList names;
    QStringList patterns;
    for (const FileType *type : types) {
        if (!type)
            continue;
        names << type->name;
        patterns << type->patterns();
    }
    // Names join with ";", patterns with the space Qt expects between them: "image/jpeg;image/png
    // (*.jpg *.png)".
    return QStringLiteral("%1 (%2)").arg(names.join(QLatin1Char(';')), patterns.join(QLatin1Char(' ')));
}
