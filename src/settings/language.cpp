/*
 * Looks messages up through libintl in the domain named by APP. setup_language has to run before
 * the first lookup, as it binds that domain to LOCALE_DIR.
 */
#include "settings/language.hpp"

#include <libintl.h>

#include <clocale>

#include "settings/paths.hpp"

#ifdef _WIN32
#include "platform/windows.hpp"
#endif

namespace settings {

const char* _(const char* message) { return dgettext(APP.c_str(), message); }

TranslateFunction setup_language() {
#ifdef _WIN32
  platform::bind_libintl(APP, LOCALE_DIR);
#endif
  bindtextdomain(APP.c_str(), LOCALE_DIR.c_str());
  bind_textdomain_codeset(APP.c_str(), "UTF-8");
  textdomain(APP.c_str());
  std::setlocale(LC_ALL, "");
  return &_;
}

}  // namespace settings
