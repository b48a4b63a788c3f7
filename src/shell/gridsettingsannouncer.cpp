/*
 * Creates the one announcer on first use, kept until exit.
 */
#include "shell/gridsettingsannouncer.h"

GridSettingsAnnouncer *GridSettingsAnnouncer::instance()
{
    static GridSettingsAnnouncer announcer;
    return &announcer;
}
