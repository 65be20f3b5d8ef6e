// Services that only Windows needs. Built on Windows only.
#pragma once

#include <string>

#include "platform/dpi.hpp"

namespace platform {

// "AppliedDPI" of HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics, or 0
// when it cannot be read.
long applied_dpi();

// Binds the message catalogues in libintl-8, which the toolkit's form loader
// translates through, and sets LANG from the user's default locale.
void bind_libintl(const std::string& domain, const std::string& locale_dir);

// Plays a WAV file through the system's player without waiting.
void play_wav(const std::string& path);

}  // namespace platform
