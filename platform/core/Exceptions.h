#pragma once
// The exception classes the programs and the platform raise. Every one carries a message
// meant for a person.

#include <stdexcept>
#include <string>

namespace ui {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A resource of the window system (a timer, a window) could not be had.
class EOutOfResources : public Exception {
  using Exception::Exception;
};

// A picture could not be decoded.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

// A component name clash or an invalid component name.
class EComponentError : public Exception {
  using Exception::Exception;
};

// A form description could not be read; the message names the description, line and word.
class EReadError : public Exception {
  using Exception::Exception;
};

// A font could not be found or loaded.
class EFontError : public Exception {
  using Exception::Exception;
};

// A checked type conversion failed.
class EInvalidCast : public Exception {
  using Exception::Exception;
};

// An operation the current state does not allow (for example focusing a hidden window).
class EInvalidOperation : public Exception {
  using Exception::Exception;
};

}  // namespace ui

namespace ui {

// The window system went away (the display closed); the program cannot go on.
class EDisplayLost : public Exception {
  using Exception::Exception;
};

}  // namespace ui
