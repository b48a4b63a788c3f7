#pragma once
// Moves a map between the map file and the editor, one way each: a read
// file's content onto the canvas and into Globals, and the canvas with the
// settings of Globals gathered back for the writer.  The menu commands open
// and commit the files and leave every field of the format to this pair.

#include "mapfile/mapfileformat.h"

class ObjectContainerCanvas;

class MapTransfer
{
public:
    // What of a map that opened could not be read, for the user to be told:
    // saving writes the map without it.
    struct Shortfall {
        size_t objectsRead = 0;         // the objects now on the canvas
        bool objectsMissing = false;    // the file held more that could not be read
        bool pictureIncomplete = false; // the background ends early; the rest is black
    };

    // Replaces the map on canvas with content.  Content that is no map, or
    // a file that could not be read, leaves the map as it was; otherwise the
    // canvas is emptied, and then the settings are stored as they were read
    // (the widths and sizes falling back to their defaults when not all ten
    // were), the background is set and the objects are added.  Throws
    // MapFileError where the content stops the load: the map is as far as
    // the load got.
    static Shortfall apply(MapFileContent content, ObjectContainerCanvas &canvas);

    // The map on canvas, with the settings of Globals, as the writer takes
    // it.
    static MapToWrite gather(const ObjectContainerCanvas &canvas);
};
