// Saving the review as a list file of one unit, named by the day.
#include "editor/writer.hpp"
#include "settings/language.hpp"
#include "settings/text.hpp"
#include "victory/review.hpp"

namespace victory {

using settings::_;

std::string review_file_name(const std::string& date) {
  return editor::with_csv_extension(settings::fill(_("Review {}"), date));
}

std::string write_review(const std::string& path, const std::vector<list::Pair>& pairs,
                         const std::string& date) {
  return editor::write_units(path, {date}, {{date, pairs}});
}

void Review::on_btnReviewSave_clicked(GtkButton*) {
  const std::optional<std::string> path = choose_save_path(*winReview, review_file_name(date));
  if (!path) return;
  if (const std::string message = write_review(*path, pairs, date); !message.empty()) {
    show_error(message);
    return;
  }
  headReview->set_subtitle(settings::fill_isolated(_("Saved as {}"), settings::base_name(*path)));
}

}  // namespace victory
