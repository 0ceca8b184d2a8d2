// Textures by name: catalogue sprites (emoji or code-drawn shapes) packed into the sprite atlas, generated
// planet and space pictures (cached on disk), and image files under the assets folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/gpu_texture.h"
#include "engine/render/log_once.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/texture_region.h"

namespace engine {

struct TtfFont;

class TextureStore {
  public:
    // Generated pictures and the sprite atlas are cached in `cache_dir` (none when empty).
    TextureStore(const SpriteCatalog& catalog, std::filesystem::path assets_dir,
                 std::filesystem::path cache_dir, std::filesystem::path emoji_font, LogOnce& log);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // A plain white rectangle for the interface (a part of the sprite atlas, so it batches with sprites).
    const TextureRegion& White();
    // 1 x 1 textures of their own for meshes: white, and opaque black (a planet without a mask shows its
    // first ground only).
    const GpuTexture& WhiteTexture() const { return white_; }
    const GpuTexture& BlackTexture() const { return black_; }
    // A picture for quads. Never fails: an unknown name is logged once and gives a neutral grey placeholder.
    // Catalogue sprites come from the atlas; repeating sprites, generated pictures and files are whole
    // textures of their own.
    const TextureRegion& Get(std::string_view name);
    // A picture as a texture of its own, for meshes and lines, which tile and repeat it. Never fails.
    const GpuTexture& GetWhole(std::string_view name);
    // True when the name resolves to a real picture (loads it).
    bool Has(std::string_view name) { return !Get(name).placeholder; }

    // Counts every picture made or uploaded so far (a change of it may change how a frame looks).
    uint64_t Uploads() const { return uploads_; }
    // Catalogue pictures drawn (emoji rendered, shapes painted) so far; none for those the atlas cache held.
    uint64_t SpritesMade() const { return sprites_made_; }
    // Ends a frame (the atlas writes its cache file when it is quiet).
    void EndFrame();
    const SpriteAtlas& Atlas() const { return *atlas_; }

  private:
    std::optional<RgbaImage> Load(std::string_view name, bool& repeat);
    std::optional<RgbaImage> Emoji(char32_t code_point);
    std::optional<RgbaImage> Generated(std::string_view name);
    std::optional<RgbaImage> AssetFile(std::string_view name);
    const TextureRegion& Placeholder();
    uint64_t CacheKey() const;

    const SpriteCatalog& catalog_;
    std::filesystem::path assets_dir_;
    std::filesystem::path cache_dir_;
    std::filesystem::path emoji_font_path_;
    LogOnce& log_;
    std::unique_ptr<TtfFont> emoji_font_;
    bool emoji_font_tried_ = false;
    std::unique_ptr<SpriteAtlas> atlas_;
    GpuTexture white_;
    GpuTexture black_;
    GpuTexture placeholder_;
    std::optional<TextureRegion> white_region_;
    std::optional<TextureRegion> placeholder_region_;
    std::map<std::string, TextureRegion, std::less<>> regions_;  // what Get gave for each name
    std::map<std::string, GpuTexture, std::less<>> textures_;    // whole textures; id 0: the name is missing
    uint64_t uploads_ = 0;
    uint64_t sprites_made_ = 0;
};

}  // namespace engine
