/*
 * Builds the file descriptions in one call and then lends them out as read-only pointers, so
 * initialize has to run before a dialog filter is made from them.
 */
#include "shell/filetypegroup1.h"

#include <memory>

namespace {
// These own the descriptions until the process ends; callers must not delete what the accessors
// return.
std::unique_ptr<FileType> pMapFileFormat;
std::unique_ptr<FileType> pJpeg;
std::unique_ptr<FileType> pPng;

void describe(FileType &type, const char *name, const char *extensions, const char *macType,
              const char *macCreator, const char *mimeType, bool imported, const char *conformsTo,
              const char *identifier)
{
    type.name = QString::fromUtf8(name);
    type.extensions = QString::fromUtf8(extensions);
    type.macType = QString::fromUtf8(macType);
    type.macCreator = QString::fromUtf8(macCreator);
    type.mimeType = QString::fromUtf8(mimeType);
    type.imported = imported;
    type.conformsTo = QString::fromUtf8(conformsTo);
    type.identifier = QString::fromUtf8(identifier);
}
} // namespace

// Meant to run once: a second run would replace the objects and leave pointers handed out earlier
// dangling.
void FileTypeGroup1::initialize()
{
    pMapFileFormat = std::make_unique<FileType>();
    // The extension already has its asterisk, so the filter reads "*.cv_map (*.cv_map)".
    describe(*pMapFileFormat, "*.cv_map", "*.cv_map", "", "", "application/json", false,
             ", public.data", "com.halvorix.corvatel.cvmap");
    pJpeg = std::make_unique<FileType>();
    // Here the asterisks are added later, giving "image/jpeg (*.jfif *.jpe *.jpeg *.jpg)".
    describe(*pJpeg, "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "", "", true,
             "public.image, public.data", "public.jpeg");
    pPng = std::make_unique<FileType>();
    describe(*pPng, "image/png", ".png", "PNGf", "", "", true, "public.image, public.data",
             "public.png");
}

const FileType *FileTypeGroup1::MapFileFormat() { return pMapFileFormat.get(); }
const FileType *FileTypeGroup1::Jpeg() { return pJpeg.get(); }
const FileType *FileTypeGroup1::Png() { return pPng.get(); }
