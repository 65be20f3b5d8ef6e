#include <gtest/gtest.h>
#include <libintl.h>

#include "game/app.hpp"
#include "game/options.hpp"
#include "settings/language.hpp"
#include "support/fixtures.hpp"

namespace {

// Starts the program with the given language in the environment.
class Language : public testing_support::GameTest {
 protected:
  void prepare_home() override { testing_support::use_language(language()); }
  void TearDown() override {
    GameTest::TearDown();
    testing_support::use_language("en");
  }
  virtual const char* language() const = 0;
};

class German : public Language {
  const char* language() const override { return "de"; }
};

class NoCatalogue : public Language {
  const char* language() const override { return "nl"; }
};

TEST_F(German, TextsOfTheFormsAndOfTheCodeAreGerman) {
  EXPECT_EQ(app->btnNewGame->get_label(), "Neues Spiel");
  ASSERT_TRUE(app->load_options_form());
  EXPECT_EQ(app->lblListName->get_text(), "Keine Liste geladen.");
  app->noteOptions->set_current_page(2);
  EXPECT_EQ(app->lblTeamA->get_text(), "Spieler A");
  EXPECT_STREQ(settings::_("Unit {}"), "Lektion {}");
  EXPECT_EQ(app->btnTranslation->get_label(), "Übersetzung");
  EXPECT_STREQ(settings::_("No. {}"), "Nr. {}");
  EXPECT_STREQ(atk_object_get_name(app->btnTeamA->get_accessible()->gobj()), "Zug an Team A geben");
  EXPECT_STREQ(atk_object_get_name(app->btnPlayer->get_accessible()->gobj()), "Auslosen, wer antwortet");
  testing_support::DialogAnswer ok(Gtk::RESPONSE_OK);
  game::show_warning_dialog(*app->winGame, settings::_("Please type in two different names!"));
  EXPECT_EQ(ok.text(), "Bitte geben Sie zwei verschiedene Namen ein!");
}

TEST_F(NoCatalogue, TextsStayEnglish) {
  EXPECT_EQ(app->btnNewGame->get_label(), "New Game");
  EXPECT_STREQ(settings::_("Unit {}"), "Unit {}");
}

}  // namespace
