// The SDL_ttf fonts of one font file, by pixel size and outline, opened on first use; they measure text for
// the layout of interface labels.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/render/log_once.h"
#include "engine/render/text_layout.h"

namespace engine {

struct TtfFont;  // an open SDL_ttf font

// DejaVu Sans Bold from Debian's fonts-dejavu-core: the interface's font unless a renderer is given another.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Starts SDL_ttf for as long as it lives (SDL_ttf counts its users).
class FontSet final : public TextMetrics {
  public:
    FontSet(std::filesystem::path font_path, LogOnce& log);
    ~FontSet() override;
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Null when the file does not open (logged once, and not tried again).
    TtfFont* Font(int pixel_size, int outline_px);

    int LineWidth(std::string_view line, int pixel_size) override;
    int LineHeight(int pixel_size) override;
    int LineSkip(int pixel_size) override;

  private:
    std::filesystem::path font_path_;
    LogOnce& log_;
    bool font_missing_ = false;
    bool ttf_started_ = false;
    std::map<std::pair<int, int>, std::unique_ptr<TtfFont>> fonts_;  // by pixel size and outline
};

}  // namespace engine
