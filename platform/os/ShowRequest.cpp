#include "os/ShowRequest.h"

#include <cstdlib>
#include <string>

namespace ui {

TShowRequest TakeShowRequest() {
  const std::string name(kShowWindowVariable);
  const char* value = std::getenv(name.c_str());
  TShowRequest request =
      value != nullptr && value == kShowMaximized ? TShowRequest::Maximized : TShowRequest::AsDesigned;
  unsetenv(name.c_str());
  return request;
}

}  // namespace ui
