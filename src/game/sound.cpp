#ifdef _WIN32
#include "platform/windows.hpp"
#else
#include <canberra-gtk.h>
#include <gmodule.h>
#endif

#include <filesystem>
#include <optional>

#include "game/drops.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"

namespace game {

std::function<void(const std::string&)> sound_observer;

#ifndef _WIN32
namespace {

// The sound library's calls, looked up when the first cue plays: loading it
// and the codecs it brings with the program would slow every start for cues
// that may never sound. None when it cannot be loaded.
struct Canberra {
  decltype(&ca_gtk_context_get) context_get = nullptr;
  decltype(&ca_context_play) play = nullptr;
};

const Canberra* canberra() {
  static const std::optional<Canberra> loaded = []() -> std::optional<Canberra> {
    GModule* library = g_module_open("libcanberra-gtk3.so.0", G_MODULE_BIND_LOCAL);
    Canberra calls;
    if (library == nullptr ||
        !g_module_symbol(library, "ca_gtk_context_get", reinterpret_cast<gpointer*>(&calls.context_get)) ||
        !g_module_symbol(library, "ca_context_play", reinterpret_cast<gpointer*>(&calls.play)))
      return std::nullopt;
    g_module_make_resident(library);
    return calls;
  }();
  return loaded ? &*loaded : nullptr;
}

}  // namespace
#endif

int start_wav(const std::string& path) {
#ifdef _WIN32
  platform::play_wav(path);
  return 0;
#else
  const Canberra* library = canberra();
  if (library == nullptr) return CA_ERROR_NOTAVAILABLE;
  // The game's own setting decides, so the desktop's event-sound switch is
  // overruled for this cue.
  ca_context* context = library->context_get();
  if (context == nullptr) return CA_ERROR_NOTAVAILABLE;
  return library->play(context, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_CANBERRA_ENABLE, "1",
                       nullptr);
#endif
}

void play_sound(const std::string& file_name) {
  if (!settings::sound) return;
  if (sound_observer) sound_observer(file_name);
  // Playback runs in the background and never blocks; a failure (no file, no
  // sound device) is of no interest to a game in progress.
  start_wav((std::filesystem::path(settings::SOUNDS_DIR) / file_name).string());
}

}  // namespace game
