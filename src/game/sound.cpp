#ifdef _WIN32
#include "platform/windows.hpp"
#else
#include <canberra-gtk.h>
#endif

#include <filesystem>

#include "game/drops.hpp"
#include "settings/config.hpp"
#include "settings/paths.hpp"

namespace game {

std::function<void(const std::string&)> sound_observer;

int start_wav(const std::string& path) {
#ifdef _WIN32
  platform::play_wav(path);
  return 0;
#else
  // The game's own setting decides, so the desktop's event-sound switch is
  // overruled for this cue.
  ca_context* context = ca_gtk_context_get();
  if (context == nullptr) return CA_ERROR_NOTAVAILABLE;
  return ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_CANBERRA_ENABLE,
                         "1", nullptr);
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
