/*
 * Wraps three Windows services in plain calls: a registry value, the message catalogue library
 * together with LANG, and sound playback. The calls share no state and report no errors: a failed
 * read answers 0, and the other two skip what they cannot do.
 */
#include "platform/windows.hpp"

#include <windows.h>
#include <mmsystem.h>

#include <glib.h>

namespace platform {

long applied_dpi() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop\\WindowMetrics", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return 0;
  DWORD value = 0;
  DWORD size = sizeof(value);
  DWORD type = 0;
  const LONG status =
      RegQueryValueExW(key, L"AppliedDPI", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // A value of another type that fits in four bytes is also read successfully, so the type is
  // checked too.
  return status == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long>(value) : 0;
}

void bind_libintl(const std::string& domain, const std::string& locale_dir) {
  HMODULE libintl = LoadLibraryA("libintl-8.dll");
  if (libintl != nullptr) {
    using Bind = char* (*)(const char*, const char*);
    // Looked up at run time, so a missing function skips only its own call.
    auto bind = reinterpret_cast<Bind>(GetProcAddress(libintl, "bindtextdomain"));
    auto codeset = reinterpret_cast<Bind>(GetProcAddress(libintl, "bind_textdomain_codeset"));
    if (bind) bind(domain.c_str(), locale_dir.c_str());
    if (codeset) codeset(domain.c_str(), "UTF-8");
  }
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) {
    gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(name), -1, nullptr, nullptr, nullptr);
    if (utf8) {
      std::string code(utf8);
      g_free(utf8);
      // Windows writes de-DE where LANG takes de_DE.
      for (char& c : code)
        if (c == '-') c = '_';
      g_setenv("LANG", code.c_str(), TRUE);
    }
  }
}

void play_wav(const std::string& path) {
  gunichar2* wide = g_utf8_to_utf16(path.c_str(), -1, nullptr, nullptr, nullptr);
  if (wide == nullptr) return;
  PlaySoundW(reinterpret_cast<LPCWSTR>(wide), nullptr, SND_FILENAME | SND_ASYNC);
  g_free(wide);
}

}  // namespace platform
