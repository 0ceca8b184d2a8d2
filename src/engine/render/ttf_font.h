// An open SDL_ttf font, closed with its owner.
#pragma once

#include <SDL_ttf.h>

namespace engine {

struct TtfFont {
    TTF_Font* font = nullptr;

    TtfFont() = default;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;
    ~TtfFont() {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
};

}  // namespace engine
