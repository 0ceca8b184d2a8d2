// Text pictures made with SDL_ttf and packed into shared one-channel pages, kept while there is room, so
// text that did not change is never laid out or rasterised again and all text draws from one or two textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/font_set.h"
#include "engine/render/gl_api.h"
#include "engine/render/log_once.h"
#include "engine/render/shelf_packer.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_region.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class TextCache {
  public:
    static constexpr int kPageSize = 2048;  // pixels a side
    static constexpr int kMaxPages = 4;

    TextCache(std::filesystem::path font_path, LogOnce& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when the font cannot be opened (logged once); text is then skipped.
    bool FontReady();
    // The lines of a text for its room (see LayOutText), measured once per text and room.
    const TextLayout& Layout(const std::string& text, const TextFitting& fitting);
    // White text (tinted when drawn) of laid-out lines, each placed by `align` across the widest. With
    // `outline_px` the glyphs are grown by that many pixels on every side (the outline layer): the picture is
    // `outline_px` larger on every side and its lines are the same lines at the same places. Null for empty
    // text, no font or no room even after dropping every text not drawn this frame.
    const TextureRegion* Get(const TextLayout& layout, int outline_px, TextAlign align);
    // Width in pixels of the first `chars` characters of one line (caret placement).
    int Width(std::string_view text, size_t chars, int pixel_size);
    // Ends a frame.
    void EndFrame();
    size_t Size() const { return lru_.size(); }
    size_t PageCount() const { return pages_.size(); }
    uint64_t Rasterised() const { return rasterised_; }  // texts drawn by SDL_ttf so far

  private:
    struct Entry {
        std::string key;
        TextureRegion region;
        int page = 0;
        PageRect rect;
        uint64_t last_used = 0;  // frame number
    };
    struct Page {
        GLuint texture = 0;
        ShelfPacker packer{kPageSize, kPageSize, 4};
    };
    // A place for a w x h picture: on a page with room, after dropping texts not used this frame, or on a new
    // page.
    bool Place(int w, int h, int& page, PageRect& rect);
    bool AddPage();
    void Drop(std::list<Entry>::iterator entry);

    FontSet fonts_;
    LogOnce& log_;
    bool one_channel_ = true;  // pages of coverage alone (false where textures cannot swizzle)
    std::vector<Page> pages_;
    std::list<Entry> lru_;  // most recently drawn first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
    std::unordered_map<std::string, TextLayout> layouts_;  // by size, room and text
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
    uint64_t serials_ = 0;  // of the pictures placed so far
};

}  // namespace engine
