// Text pictures by content and style, drawn line by line from one layout, on shared pages, the least recently
// drawn dropped when a page is full.
#include "engine/render/text_cache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/ttf_font.h"
#include "platform/utf8.h"

namespace engine {

namespace {

// Layouts are kept per text, size and room; past this many the table starts over.
constexpr size_t kMaxLayouts = 4096;

std::string KeyOf(const TextLayout& layout, int outline_px, TextAlign align) {
    std::string key = std::to_string(layout.pixel_size) + ':' + std::to_string(outline_px) + ':' +
                      std::to_string(static_cast<int>(align)) + ':';
    for (const std::string& line : layout.lines) {
        key += line;
        key += '\n';
    }
    return key;
}

// Coverage of the glyphs of `line` (white on clear) put into `coverage` (w wide) with their top-left at
// (x, y), keeping the stronger coverage where lines touch.
void Stamp(std::vector<uint8_t>& coverage, int w, int h, SDL_Surface* line, int x, int y) {
    SDL_LockSurface(line);
    for (int row = 0; row < line->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= h) {
            continue;
        }
        const auto* pixels =
            static_cast<const uint8_t*>(line->pixels) + static_cast<size_t>(row) * line->pitch;
        for (int col = 0; col < line->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= w) {
                continue;
            }
            uint8_t& to = coverage[static_cast<size_t>(ty) * w + tx];
            to = std::max(to,
                          pixels[static_cast<size_t>(col) * 4 + 3]);  // white text: the alpha is all there is
        }
    }
    SDL_UnlockSurface(line);
}

}  // namespace

TextCache::TextCache(std::filesystem::path font_path, LogOnce& log)
    : fonts_(std::move(font_path), log), log_(log) {}

TextCache::~TextCache() {
    for (Page& page : pages_) {
        Gl().DeleteTextures(1, &page.texture);
    }
}

bool TextCache::FontReady() {
    return fonts_.Font(32, 0) != nullptr;
}

const TextLayout& TextCache::Layout(const std::string& text, const TextFitting& fitting) {
    std::string key = std::to_string(fitting.pixel_size) + ':' + std::to_string(fitting.min_pixel_size) +
                      ':' + (fitting.wrap ? "w" : "n") + ':' + std::to_string(fitting.box.x) + 'x' +
                      std::to_string(fitting.box.y) + ':' + text;
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        return it->second;
    }
    if (layouts_.size() >= kMaxLayouts) {
        layouts_.clear();
    }
    return layouts_.emplace(std::move(key), LayOutText(fonts_, text, fitting)).first->second;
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

const TextureRegion* TextCache::Get(const TextLayout& layout, int outline_px, TextAlign align) {
    if (layout.width <= 0 || layout.pixel_size <= 0) {
        return nullptr;
    }
    std::string key = KeyOf(layout, outline_px, align);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second->last_used = frame_;
        lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->region;
    }
    TtfFont* handle = fonts_.Font(layout.pixel_size, outline_px);
    if (handle == nullptr) {
        return nullptr;
    }
    // The lines into one picture of coverage, with a clear pixel around it so filtering never reaches a
    // neighbour on the page.
    const int width = layout.width + 2 * outline_px;
    const int height = layout.height + 2 * outline_px;
    const int w = width + 2;
    const int h = height + 2;
    std::vector<uint8_t> lines(static_cast<size_t>(w) * h, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].empty()) {
            continue;
        }
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(handle->font, layout.lines[i].c_str(), white);
        SDL_Surface* line =
            rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        SDL_FreeSurface(rendered);
        if (line == nullptr) {
            log_.Warning(std::string("Renderer: cannot draw a text: ") + TTF_GetError());
            return nullptr;
        }
        const int spare = layout.width - layout.widths[i];
        const int x = align == TextAlign::Left ? 0 : (align == TextAlign::Right ? spare : spare / 2);
        Stamp(lines, w, h, line, 1 + x, 1 + static_cast<int>(i) * layout.line_skip);
        SDL_FreeSurface(line);
    }
    ++rasterised_;
    int page = 0;
    PageRect rect;
    if (!Place(w, h, page, rect)) {
        log_.Warning("Renderer: the text pages are full; some text is not drawn");
        return nullptr;
    }
    const size_t channels = one_channel_ ? 1 : 4;
    std::vector<uint8_t> coverage(static_cast<size_t>(rect.w) * rect.h * channels, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t alpha = lines[static_cast<size_t>(y) * w + x];
            for (size_t c = 0; c < channels; ++c) {
                coverage[(static_cast<size_t>(y) * rect.w + x) * channels + c] = alpha;
            }
        }
    }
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
    entry.region.width = width;
    entry.region.height = height;
    const float size = static_cast<float>(kPageSize);
    entry.region.uv_min = glm::vec2(rect.x + 1, rect.y + 1) / size;
    entry.region.uv_max = glm::vec2(rect.x + 1 + width, rect.y + 1 + height) / size;
    lru_.push_front(std::move(entry));
    entries_.emplace(std::move(key), lru_.begin());
    return &lru_.front().region;
}

int TextCache::Width(std::string_view text, size_t chars, int pixel_size) {
    if (chars == 0) {
        return 0;
    }
    // Characters as the input field counts them, so a caret lands where the field has it.
    const std::u32string wide = platform::DecodeUtf8(text, platform::Utf8Stepping::Sequence);
    const std::string prefix =
        platform::EncodeUtf8(std::u32string_view(wide).substr(0, std::min(chars, wide.size())));
    return fonts_.LineWidth(prefix, pixel_size);
}

void TextCache::EndFrame() {
    ++frame_;
}

}  // namespace engine
