// fontconfig's answers kept between runs: taken while nothing they depend on has changed, passed
// over otherwise, so that an installed or removed font is never hidden by an old answer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "graphics/FontAnswers.h"
#include "graphics/TextEngine.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

class FontAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("font-answers-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    file_ = (folder_ / "cache" / "answers").string();
    // The user's font folder is watched whether or not it is there; here it is one the test
    // can make.
    if (const char* data = std::getenv("XDG_DATA_HOME")) savedDataHome_ = data;
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (savedDataHome_.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }
    fs::remove_all(folder_);
  }

  // A name fontconfig has not been asked in this process, so that there is something to save.
  static std::string NewName() {
    static int count = 0;
    return "Font Answers Test Family " + std::to_string(++count);
  }

  // Saves the process's answers, with one more that only the file knows: askedAs is answered
  // with Verdana's face under the family name "Remembered Face".
  void SaveWithMarker(const std::string& askedAs) {
    MatchFont("Verdana", false, false);
    MatchFont(NewName(), false, false);
    ASSERT_TRUE(SaveFontAnswers(file_));
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    const std::string saved = text.str();
    const std::string verdana = "\nanswer\tVerdana\t0\t0\t";
    const size_t at = saved.find(verdana);
    ASSERT_NE(at, std::string::npos) << "the answer for Verdana was saved";
    // Its file and index, then the two synthesis flags.
    std::istringstream rest(saved.substr(at + verdana.size()));
    std::string face, index, embolden, oblique;
    std::getline(rest, face, '\t');
    std::getline(rest, index, '\t');
    std::getline(rest, embolden, '\t');
    std::getline(rest, oblique, '\t');
    std::ofstream(file_, std::ios::app) << "answer\t" << askedAs << "\t0\t0\t" << face << '\t'
                                        << index << "\t0\t0\tRemembered Face\n";
    verdanaFile_ = face;
  }

  static bool Remembered(const std::string& askedAs) {
    const FontMatch match = MatchFont(askedAs, false, false);
    return match.families == std::vector<std::string>{"Remembered Face"};
  }

  fs::path folder_;
  std::string file_;
  std::string verdanaFile_;
  std::string savedDataHome_;
};

TEST_F(FontAnswersTest, SavedAnswersAreTakenInsteadOfAskingFontconfig) {
  SaveWithMarker("Only In The File");
  ASSERT_TRUE(LoadFontAnswers(file_));
  EXPECT_TRUE(Remembered("Only In The File"));
  EXPECT_EQ(MatchFont("Only In The File", false, false).file, verdanaFile_);
}

TEST_F(FontAnswersTest, AnswersAreNotTakenOnceWhatTheyDependOnChanged) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder, const std::string& file)> change;
  };
  const Case cases[] = {
      {"a font folder of the user's appears",
       [](const fs::path& folder, const std::string&) {
         fs::create_directories(folder / "fonts");
       }},
      {"the preferred language changes",
       [](const fs::path&, const std::string&) { setenv("FC_LANG", "fi", 1); }},
      {"the file is damaged",
       [](const fs::path&, const std::string& file) {
         std::ofstream(file, std::ios::app) << "answer\tcut short\n";
       }},
      {"the file is gone", [](const fs::path&, const std::string& file) { fs::remove(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string askedAs = NewName();
    SaveWithMarker(askedAs);
    c.change(folder_, file_);
    EXPECT_FALSE(LoadFontAnswers(file_));
    EXPECT_FALSE(Remembered(askedAs)) << "fontconfig answered instead";
    unsetenv("FC_LANG");
    fs::remove_all(folder_ / "fonts");
  }
}

TEST_F(FontAnswersTest, AFileThatCannotBeWrittenIsPassedOver) {
  // Its folder would have to be made where a plain file is.
  std::ofstream(folder_ / "plain") << "not a folder";
  MatchFont(NewName(), false, false);
  EXPECT_FALSE(SaveFontAnswers((folder_ / "plain" / "answers").string()));
  EXPECT_FALSE(LoadFontAnswers((folder_ / "plain" / "answers").string()));
}

}  // namespace
}  // namespace ui
