// Replacing numbered places in texts.
#include "game/ui/text_format.h"

#include <cstddef>

#include "game/core/safeguards.h"

namespace starhold {

std::string FillIn(std::string text, std::initializer_list<std::string> values) {
    size_t index = 0;
    for (const std::string& value : values) {
        const std::string place = "{" + std::to_string(index++) + "}";
        // The search goes on after the value put in, so a value holding its own place cannot loop.
        for (size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + value.size())) {
            text.replace(at, place.size(), value);
        }
    }
    return text;
}

}  // namespace starhold
