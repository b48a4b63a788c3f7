/*
 * Answers from the override while one is set, even to false, and otherwise asks the platform for
 * the live modifiers.
 */
#include "platform/keyboard.h"

#include <QGuiApplication>

namespace {
std::optional<bool> shiftOverride;
}

bool Keyboard::shiftHeld()
{
    if (shiftOverride)
        return *shiftOverride;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void Keyboard::setShiftOverride(std::optional<bool> held)
{
    shiftOverride = held;
}
