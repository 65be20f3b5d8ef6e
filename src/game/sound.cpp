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

void play_sound(const std::string& file_name) {
  if (!settings::sound) return;
  if (sound_observer) sound_observer(file_name);
  const std::string path = (std::filesystem::path(settings::SOUNDS_DIR) / file_name).string();
#ifdef _WIN32
  platform::play_wav(path);
#else
  // libcanberra plays in the background and never blocks; errors (no file,
  // no sound server) are of no interest to a game in progress.
  if (ca_context* context = ca_gtk_context_get())
    ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), nullptr);
#endif
}

}  // namespace game
