#include "shell/toolwindowrecord.h"

#include "shell/globals.h"

using Step = ToolWindowRecord::Step;

constinit const ToolWindowRecord ToolWindowRecord::Caption = {
    "Caption", "showCaptionOnOpen", Globals::wCaptionEditOpen, Globals::showCaptionOnOpen,
    Globals::wCaptionWidth, Globals::wCaptionHeight, Globals::wCaptionTop, Globals::wCaptionLeft,
    Globals::wCaptionWidth,
    {Step::Place, Step::Flag},
    {Step::Place, Step::Flag},
};

// The one window that tests its stored height.
constinit const ToolWindowRecord ToolWindowRecord::Grid = {
    "Grid", "showGridOnOpen", Globals::showGridWindow, Globals::showGridOnOpen,
    Globals::wGridWidth, Globals::wGridHeight, Globals::wGridTop, Globals::wGridLeft,
    Globals::wGridHeight,
    {Step::Flag, Step::Settings, Step::Place},
    {Step::Flag, Step::Settings, Step::Place},
};

// Its open flag is kept by its slider: set in the slider's Open, before the
// window's, and cleared in the slider's Close, after the window's.
constinit const ToolWindowRecord ToolWindowRecord::Rotate = {
    "Rotate", "showRotateOnOpen", Globals::rotateWindowOpen, Globals::showRotateOnOpen,
    Globals::wRotateWidth, Globals::wRotateHeight, Globals::wRotateTop, Globals::wRotateLeft,
    Globals::wRotateWidth,
    {Step::Place},
    {Step::Place},
};

constinit const ToolWindowRecord ToolWindowRecord::ObjectSize = {
    "Size", "showSizeOnOpen", Globals::objectSizeWindow, Globals::showSizeOnOpen,
    Globals::wSizeWidth, Globals::wSizeHeight, Globals::wSizeTop, Globals::wSizeLeft,
    Globals::wSizeWidth,
    {Step::Flag, Step::Place},
    {Step::Flag, Step::Place},
};

namespace {
constinit const ToolWindowRecord *const records[] = {
    &ToolWindowRecord::Caption,
    &ToolWindowRecord::Grid,
    &ToolWindowRecord::Rotate,
    &ToolWindowRecord::ObjectSize,
};
} // namespace

std::span<const ToolWindowRecord *const> ToolWindowRecord::all()
{
    return records;
}
