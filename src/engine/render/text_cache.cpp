// SDL_ttf fonts by size, text textures by content and style, freed when unused for a while.
#include "engine/render/text_cache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/surface_image.h"
#include "engine/render/ttf_font.h"
#include "platform/utf8.h"

namespace engine {

TextCache::TextCache(std::filesystem::path font_path, LogOnce& log)
    : font_path_(std::move(font_path)), log_(log) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) {
        ReleaseTexture(entry.texture);
    }
}

bool TextCache::FontReady() {
    return Font(32, 0) != nullptr;
}

TtfFont* TextCache::Font(int pixel_size, int outline_px) {
    if (font_missing_) {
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
    TTF_SetFontOutline(font, outline_px);
    auto& slot = fonts_[key];
    slot = std::make_unique<TtfFont>();
    slot->font = font;
    return slot.get();
}

const GpuTexture* TextCache::Get(const std::string& text, int pixel_size, int outline_px, int wrap_px,
                                 TextAlign align) {
    if (text.empty() || pixel_size <= 0) {
        return nullptr;
    }
    std::string key = std::to_string(pixel_size) + ':' + std::to_string(outline_px) + ':' +
                      std::to_string(wrap_px) + ':' + std::to_string(static_cast<int>(align)) + ':' + text;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.last_used = frame_;
        return &it->second.texture;
    }
    TtfFont* handle = Font(pixel_size, outline_px);
    if (handle == nullptr) {
        return nullptr;
    }
    TTF_Font* font = handle->font;
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap_px));
    if (surface == nullptr) {
        log_.Warning(std::string("Renderer: cannot draw a text: ") + TTF_GetError());
        return nullptr;
    }
    const RgbaImage image = ImageFromSurface(surface);
    SDL_FreeSurface(surface);
    if (image.Empty()) {
        return nullptr;
    }
    ++rasterised_;
    Entry entry;
    entry.texture = UploadTexture(image, false, false);
    entry.last_used = frame_;
    auto [it, inserted] = entries_.emplace(std::move(key), entry);
    return &it->second.texture;
}

int TextCache::Width(std::string_view text, size_t chars, int pixel_size) {
    TtfFont* handle = Font(pixel_size, 0);
    if (handle == nullptr || chars == 0) {
        return 0;
    }
    TTF_Font* font = handle->font;
    // Characters as the input field counts them, so a caret lands where the field has it.
    const std::u32string wide = platform::DecodeUtf8(text, platform::Utf8Stepping::Sequence);
    const std::string prefix =
        platform::EncodeUtf8(std::u32string_view(wide).substr(0, std::min(chars, wide.size())));
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, prefix.c_str(), &w, &h);
    return w;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames) {
            ReleaseTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
