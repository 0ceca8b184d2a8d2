// Textures by name: catalogue sprites (emoji or code-drawn shapes), generated planet and space pictures
// (cached on disk), and image files under the assets folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gpu_texture.h"
#include "engine/render/log_once.h"
#include "engine/render/sprite_catalog.h"

namespace engine {

struct TtfFont;

class TextureStore {
  public:
    TextureStore(const SpriteCatalog& catalog, std::filesystem::path assets_dir,
                 std::filesystem::path cache_dir, std::filesystem::path emoji_font, LogOnce& log);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // A 1 x 1 white texture (plain colour rectangles).
    const GpuTexture& White() const { return white_; }
    // A 1 x 1 opaque black texture (a planet without a mask shows its first ground only).
    const GpuTexture& Black() const { return black_; }
    // Never fails: an unknown name is logged once and gives a neutral grey placeholder.
    const GpuTexture& Get(std::string_view name);
    // True when the name resolves to a real picture (loads it).
    bool Has(std::string_view name) { return !Get(name).placeholder; }

  private:
    std::optional<RgbaImage> Load(std::string_view name, bool& repeat, float& slice);
    std::optional<RgbaImage> Emoji(char32_t code_point);
    std::optional<RgbaImage> Generated(std::string_view name);
    std::optional<RgbaImage> AssetFile(std::string_view name);

    const SpriteCatalog& catalog_;
    std::filesystem::path assets_dir_;
    std::filesystem::path cache_dir_;
    std::filesystem::path emoji_font_path_;
    LogOnce& log_;
    std::unique_ptr<TtfFont> emoji_font_;
    bool emoji_font_tried_ = false;
    GpuTexture white_;
    GpuTexture black_;
    GpuTexture placeholder_;
    std::map<std::string, GpuTexture, std::less<>> textures_;
};

}  // namespace engine
