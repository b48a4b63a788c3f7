#pragma once
// The map as one picture for the JPEG export: the background with each
// object's picture and caption where it stands, and a title line near the
// lower left corner.  A plain function over plain data, so the picture can
// be composed and checked without any window.

#include "canvas/pictureshape.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

class MapExport
{
public:
    // One object as the export draws it: its shape (picture, centre and the
    // rotation of its last paint), its box and its caption.
    struct Object {
        PictureShape shape;
        int64_t Left = 0;
        int64_t Top = 0;
        int64_t Width = 0;
        int64_t Height = 0;
        QString Caption;
    };

    // How the export's text is hinted.  Said outright: left to Qt, text is
    // hinted for the screen, and not at all while the interface is scaled,
    // so the export's captions would move with the screen's density.
    static constexpr QFont::HintingPreference hinting = QFont::PreferVerticalHinting;

    // "Corvatel Map Tool v " and the version.
    static QString title(const QString &version);

    // The composed picture, of the background's size; the background itself
    // is left as it is.
    static QImage compose(const QImage &background, const std::vector<Object> &objects, const QString &version);
};
