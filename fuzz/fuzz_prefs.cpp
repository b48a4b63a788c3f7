// Any bytes as a preference file: reading stops or finishes without harm,
// and what it read writes back as a file that reads to the same state.

#include "shell/globals.h"
#include "shell/prefsfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Globals::resetForTesting();
    PrefsFile::read(std::string(reinterpret_cast<const char *>(data), size));
    const std::string written = PrefsFile::write();
    Globals::resetForTesting();
    PrefsFile::read(written);
    if (PrefsFile::write() != written)
        std::abort();
    return 0;
}
