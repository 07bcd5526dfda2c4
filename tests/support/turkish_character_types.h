#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

#include "scoped_env.h"
#include "temp_dir.h"

namespace testsupport {

// The character types of Turkish text for the life of the object, made by localedef in a folder
// of the object's own: there tolower() keeps 'I', whose lower case is the dotless i. Where no
// such locale can be made, nothing changes.
class TurkishCharacterTypes {
 public:
  TurkishCharacterTypes() {
    const std::string command = "localedef -i tr_TR -f UTF-8 '" +
                                (dir_.path() / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    const testsupport::ScopedEnv path("LOCPATH", dir_.path().string());
    previous_ = std::setlocale(LC_CTYPE, nullptr);
    active_ = std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr;
  }
  ~TurkishCharacterTypes() {
    if (active_) std::setlocale(LC_CTYPE, previous_.c_str());
  }
  TurkishCharacterTypes(const TurkishCharacterTypes&) = delete;
  TurkishCharacterTypes& operator=(const TurkishCharacterTypes&) = delete;

  bool active() const { return active_; }

 private:
  testsupport::TempDir dir_;
  std::string previous_;
  bool active_ = false;
};

}  // namespace testsupport
