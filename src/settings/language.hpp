// Message translation through the catalogues of the domain "dravonel".
#pragma once

// Marks a text for the catalogues where it is translated later, at its use.
#define N_(text) text

namespace settings {

using TranslateFunction = const char* (*)(const char* message);

// The translation of a message, or the message itself.
const char* _(const char* message);

// Binds the catalogues in LOCALE_DIR, sets the process locale from the
// environment and answers the translation function.
TranslateFunction setup_language();

}  // namespace settings
