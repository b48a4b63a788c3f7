#pragma once
// The three kinds of file that the editor's file dialogs offer: the map file,
// JPEG and PNG.  Built once at start-up and never changed.

#include "shell/filetype.h"

namespace FileTypeGroup1 {

void initialize();
// Each returns the same description at every call, or nullptr before
// initialize() has run.
const FileType *MapFileFormat();
const FileType *Jpeg();
const FileType *Png();

} // namespace FileTypeGroup1
