// SDL_ttf fonts by size, text pictures by content and style on shared pages, the least recently drawn dropped
// when a page is full.
#include "engine/render/text_cache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/ttf_font.h"
#include "platform/utf8.h"

namespace engine {

namespace {

// Measurements are kept per text, size and width; past this many the table starts over.
constexpr size_t kMaxWraps = 4096;

std::string KeyOf(const std::string& text, int pixel_size, int outline_px, int wrap_px, TextAlign align) {
    return std::to_string(pixel_size) + ':' + std::to_string(outline_px) + ':' + std::to_string(wrap_px) +
           ':' + std::to_string(static_cast<int>(align)) + ':' + text;
}

}  // namespace

TextCache::TextCache(std::filesystem::path font_path, LogOnce& log)
    : font_path_(std::move(font_path)), log_(log) {}

TextCache::~TextCache() {
    for (Page& page : pages_) {
        Gl().DeleteTextures(1, &page.texture);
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

bool TextCache::AddPage() {
    if (pages_.size() >= static_cast<size_t>(kMaxPages)) {
        return false;
    }
    GlApi& gl = Gl();
    Page page;
    gl.GenTextures(1, &page.texture);
    gl.BindTexture(GL_TEXTURE_2D, page.texture);
    // One channel of coverage, read as premultiplied white (coverage in all four channels). Each text uploads
    // its whole place, clear border included, so nothing else on the page is ever sampled.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    while (gl.GetError() != GL_NO_ERROR) {
        // Errors of earlier calls must not be taken for the swizzle's.
    }
    if (one_channel_) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
            gl.TexParameteri(GL_TEXTURE_2D, channel, GL_RED);
        }
        // WebGL 2 has no swizzles: there the pages hold the four channels themselves.
        one_channel_ = gl.GetError() == GL_NO_ERROR;
    }
    if (!one_channel_) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    pages_.push_back(std::move(page));
    return true;
}

void TextCache::Drop(std::list<Entry>::iterator entry) {
    pages_[static_cast<size_t>(entry->page)].packer.Free(entry->rect);
    entries_.erase(entry->key);
    lru_.erase(entry);
}

bool TextCache::Place(int w, int h, int& page, PageRect& rect) {
    const auto try_pages = [&] {
        for (size_t p = 0; p < pages_.size(); ++p) {
            if (std::optional<PageRect> found = pages_[p].packer.Allocate(w, h)) {
                page = static_cast<int>(p);
                rect = *found;
                return true;
            }
        }
        return false;
    };
    if (try_pages()) {
        return true;
    }
    // Before another page, the texts drawn longest ago make room.
    while (!lru_.empty() && lru_.back().last_used < frame_) {
        Drop(std::prev(lru_.end()));
        if (try_pages()) {
            return true;
        }
    }
    return AddPage() && try_pages();
}

const TextureRegion* TextCache::Get(const std::string& text, int pixel_size, int outline_px, int wrap_px,
                                    TextAlign align) {
    if (text.empty() || pixel_size <= 0) {
        return nullptr;
    }
    std::string key = KeyOf(text, pixel_size, outline_px, wrap_px, align);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second->last_used = frame_;
        lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->region;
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
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap_px));
    if (rendered == nullptr) {
        log_.Warning(std::string("Renderer: cannot draw a text: ") + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    ++rasterised_;
    // The picture with a clear pixel around it, so filtering never reaches a neighbour on the page.
    const int w = surface->w + 2;
    const int h = surface->h + 2;
    int page = 0;
    PageRect rect;
    if (!Place(w, h, page, rect)) {
        SDL_FreeSurface(surface);
        log_.Warning("Renderer: the text pages are full; some text is not drawn");
        return nullptr;
    }
    const size_t channels = one_channel_ ? 1 : 4;
    std::vector<uint8_t> coverage(static_cast<size_t>(rect.w) * rect.h * channels, 0);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        uint8_t* out = &coverage[(static_cast<size_t>(y + 1) * rect.w + 1) * channels];
        for (int x = 0; x < surface->w; ++x) {
            const uint8_t alpha =
                row[static_cast<size_t>(x) * 4 + 3];  // white text: the alpha is all there is
            for (size_t c = 0; c < channels; ++c) {
                out[static_cast<size_t>(x) * channels + c] = alpha;
            }
        }
    }
    SDL_UnlockSurface(surface);
    GlApi& gl = Gl();
    gl.BindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, one_channel_ ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, coverage.data());
    Entry entry;
    entry.key = key;
    entry.page = page;
    entry.rect = rect;
    entry.last_used = frame_;
    entry.region.texture = pages_[static_cast<size_t>(page)].texture;
    entry.region.serial = ++serials_;
    entry.region.width = surface->w;
    entry.region.height = surface->h;
    const float size = static_cast<float>(kPageSize);
    entry.region.uv_min = glm::vec2(rect.x + 1, rect.y + 1) / size;
    entry.region.uv_max = glm::vec2(rect.x + 1 + surface->w, rect.y + 1 + surface->h) / size;
    SDL_FreeSurface(surface);
    lru_.push_front(std::move(entry));
    entries_.emplace(std::move(key), lru_.begin());
    return &lru_.front().region;
}

int TextCache::WrapFor(const std::string& text, int pixel_size, int width_px) {
    if (text.empty() || width_px <= pixel_size) {
        return 0;
    }
    std::string key = std::to_string(pixel_size) + ':' + std::to_string(width_px) + ':' + text;
    if (auto it = wraps_.find(key); it != wraps_.end()) {
        return it->second;
    }
    TtfFont* handle = Font(pixel_size, 0);
    if (handle == nullptr) {
        return 0;
    }
    // The widest line, as SDL_ttf sizes the picture of a text that breaks only at line ends.
    int widest = 0;
    size_t begin = 0;
    while (begin <= text.size()) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        if (end > begin) {
            const std::string line = text.substr(begin, end - begin);
            int w = 0;
            int h = 0;
            TTF_SizeUTF8(handle->font, line.c_str(), &w, &h);
            widest = std::max(widest, w);
        }
        begin = end + 1;
    }
    const int wrap = widest > width_px + 1 ? width_px : 0;
    if (wraps_.size() >= kMaxWraps) {
        wraps_.clear();
    }
    wraps_.emplace(std::move(key), wrap);
    return wrap;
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
}

}  // namespace engine
