#pragma once
// The wait cursor over every window of the editor while a long piece of
// work runs (reading or writing a map, loading a background picture,
// exporting).  A WaitCursor shows it from its making to its end, so it is
// taken down on every way out, a thrown failure included; WaitCursors nest.
// While a WaitCursor::Pause lives the normal cursor shows even inside the
// work: every dialog pauses it while it waits for the user.

class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;
    };

    // Whether the wait cursor shows now.
    static bool showing();
    // How many times it has gone up since the editor started.
    static int timesShown();
};
