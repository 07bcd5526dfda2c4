#pragma once

#include <stdexcept>
#include <string>

// The failures of opening a serial link, each carrying only its message.
namespace model {

class ECommsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EPortAlreadyOpen : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EOpeningPortError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EOpeningLogFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace model
