// Text pictures made with SDL_ttf, kept between frames so unchanged text is never rasterised again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/render/gpu_texture.h"
#include "engine/render/log_once.h"

namespace engine {

struct TtfFont;  // an open SDL_ttf font

enum class TextAlign { Left, Center, Right };

class TextCache {
  public:
    // Textures unused for this many frames are freed.
    static constexpr uint64_t kKeepFrames = 240;

    TextCache(std::filesystem::path font_path, LogOnce& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when the font cannot be opened (logged once); text is then skipped.
    bool FontReady();
    // White text (tinted when drawn), wrapped at `wrap_px` (0: only at line breaks); with `outline_px` the
    // glyphs are grown by that many pixels on every side (the outline layer). Null for empty text or no font.
    const GpuTexture* Get(const std::string& text, int pixel_size, int outline_px, int wrap_px,
                          TextAlign align);
    // Width in pixels of the first `chars` characters of one line (caret placement).
    int Width(std::string_view text, size_t chars, int pixel_size);
    // Ends a frame: frees what was not used lately.
    void EndFrame();
    size_t Size() const { return entries_.size(); }
    uint64_t Rasterised() const { return rasterised_; }  // texts drawn by SDL_ttf so far

  private:
    struct Entry {
        GpuTexture texture;
        uint64_t last_used = 0;  // frame number
    };
    TtfFont* Font(int pixel_size, int outline_px);

    std::filesystem::path font_path_;
    LogOnce& log_;
    bool font_missing_ = false;
    std::map<std::pair<int, int>, std::unique_ptr<TtfFont>> fonts_;  // by pixel size and outline
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
};

}  // namespace engine
