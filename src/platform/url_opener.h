// Opens web and store addresses with the system's handler (the browser or the store app).
#pragma once

#include <string_view>

namespace platform {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False (and logged) when the address is refused or no handler could be started.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace platform
