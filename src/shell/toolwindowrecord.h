#pragma once
// One record per tool window: the Globals that keep its state (open now,
// show at the next start, the stored width, height, top and left), which
// stored value must be above 100 for the window to take its stored place,
// the names it goes under in the preference file, and the steps its Open
// and Close run, in the window's own order.  The tool window base class
// works from the record; the preference file and the main window walk the
// list of the four.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

struct ToolWindowRecord {
    // One step of a window's Open or Close.
    enum class Step {
        // Open sets the open flag, Close clears it.
        Flag,
        // Open attaches the window to the course settings (it hears their
        // setters and shows their values), Close detaches it.
        Settings,
        // Open restores the stored geometry when the tested value is above
        // 100, Close stores the geometry.
        Place,
    };

    // The steps of an Open or a Close, in the order they run (three at
    // most: each step once).
    class Steps
    {
    public:
        constexpr Steps(std::initializer_list<Step> steps)
        {
            for (Step step : steps)
                mSteps[mCount++] = step;
        }
        constexpr const Step *begin() const { return mSteps; }
        constexpr const Step *end() const { return mSteps + mCount; }

    private:
        Step mSteps[3] = {};
        size_t mCount = 0;
    };

    // The preference file's members: name + "Width", "Height", "Top",
    // "Left", and the show-at-next-start flag's key.
    const char *prefsName;
    const char *showOnOpenKey;
    bool &open;
    bool &showOnOpen;
    int64_t &width;
    int64_t &height;
    int64_t &top;
    int64_t &left;
    // The stored value that must be above 100 for Open to restore the place.
    int64_t &placeTest;
    Steps opening;
    Steps closing;

    bool restoresPlace() const { return placeTest > 100; }

    static const ToolWindowRecord Caption;
    static const ToolWindowRecord Grid;
    static const ToolWindowRecord Rotate;
    static const ToolWindowRecord ObjectSize;
    // The four in the preference file's order: Caption, Grid, Rotate,
    // Object Size.
    static std::span<const ToolWindowRecord *const> all();
};
