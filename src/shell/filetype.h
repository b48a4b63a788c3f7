#pragma once
// One kind of file that the file dialogs offer.

#include <QString>
#include <QStringList>

struct FileType {
    QString name;
    QString extensions; // separated by ";"
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false;
    QString conformsTo; // separated by ", "
    QString identifier;

    // The name patterns a dialog filters by: "*.png" for ".png"; a pattern
    // that already has its asterisk stays as it is.
    QStringList patterns() const;
    // A dialog filter for this type alone: "image/png (*.png)".
    QString filter() const;
    // One dialog filter offering several types together, in the given order.
    static QString joinedFilter(const QList<const FileType *> &types);
};
