// Opening SDL_ttf fonts by size and outline, and measuring lines with them.
#include "engine/render/font_set.h"

#include <string>

#include <SDL_ttf.h>

#include "engine/render/ttf_font.h"

namespace engine {

// SDL_ttf fonts are opened on first use and kept by pixel size and outline, so later calls for the
// same pair reuse the handle. The line measurements go through the same cache with outline 0. If
// the library did not start or a font failed to open, lookups return null and measurements 0.
FontSet::FontSet(std::filesystem::path font_path, LogOnce& log)
    : font_path_(std::move(font_path)), log_(log), ttf_started_(TTF_Init() == 0) {}

FontSet::~FontSet() {
    // Cached fonts must go before TTF_Quit(), since SDL_ttf fonts may not be closed after it.
    fonts_.clear();
    if (ttf_started_) {
        TTF_Quit();
    }
}

TtfFont* FontSet::Font(int pixel_size, int outline_px) {
    // One failed open blocks every size from then on, including those already cached, so the file
    // is not tried again on each call.
    if (font_missing_ || !ttf_started_) {
        return nullptr;
    }
    const auto key = std::make_pair(pixel_size, outline_px);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.get();
    }
    TTF_Font* font = TTF_OpenFont(font_path_.string().c_str(), pixel_size);
    if (font == nullptr) {
        font_missing_ = true;
        log_.Warning("Renderer: cannot open the font " + font_path_.string() + " (" + TTF_GetError() +
                     "); text is not drawn");
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a setting of the font itself. With it in the key, (24, 0) and (24, 2) are
    // separate handles and neither changes the other.
    TTF_SetFontOutline(font, outline_px);
    auto& slot = fonts_[key];
    slot = std::make_unique<TtfFont>();
    slot->font = font;
    return slot.get();
}

int FontSet::LineWidth(std::string_view line, int pixel_size) {
    TtfFont* handle = Font(pixel_size, 0);
    if (handle == nullptr || line.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not guarantee, hence the copy.
    TTF_SizeUTF8(handle->font, std::string(line).c_str(), &w, &h);
    return w;
}

int FontSet::LineHeight(int pixel_size) {
    TtfFont* handle = Font(pixel_size, 0);
    return handle == nullptr ? 0 : TTF_FontHeight(handle->font);
}

int FontSet::LineSkip(int pixel_size) {
    TtfFont* handle = Font(pixel_size, 0);
    // The skip is the font's recommended distance between baselines and can differ from
    // LineHeight().
    return handle == nullptr ? 0 : TTF_FontLineSkip(handle->font);
}

}  // namespace engine
