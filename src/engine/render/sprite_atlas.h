// The catalogue's pictures packed into a few large textures, so the interface and the world's sprites draw
// from one texture in few calls. Pictures are packed at first use and the pages kept in a cache file, so a
// later start reads them in one go instead of drawing shapes and emoji again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/log_once.h"
#include "engine/render/rgba_image.h"
#include "engine/render/shelf_packer.h"
#include "engine/render/texture_region.h"

namespace engine {

class SpriteAtlas {
  public:
    static constexpr int kPageWidth = 2048;  // pixels
    static constexpr int kPageHeight = 1024;
    static constexpr int kMaxPages = 4;
    // Each picture sits in a block with this many pixels of its own edge repeated around it (at every mipmap
    // level, as a texture of its own clamps), at a position that is a multiple of it, so every level up to
    // kLevels - 1 samples only its own block.
    static constexpr int kPad = 16;
    static constexpr int kLevels = 5;
    // Frames without a new picture before the cache file is written again.
    static constexpr int kQuietFramesBeforeSave = 120;

    // `cache_file` empty: no cache. `cache_key` names everything the pictures are made from (catalogue,
    // fonts); a cache file made from anything else is not used. Reads the cache file when it matches.
    SpriteAtlas(std::filesystem::path cache_file, uint64_t cache_key, LogOnce& log);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The region of a picture packed before (this run or an earlier one), or null.
    const TextureRegion* Find(std::string_view name) const;
    // Packs a straight-alpha picture under `name`; null when it is larger than a page or every page is full.
    const TextureRegion* Add(std::string_view name, const RgbaImage& image, float slice, bool keep_aspect);
    // Ends a frame: writes the cache file once pictures were added and none came for a while.
    void EndFrame();
    // Writes the cache file now if pictures were added since it was read or written.
    void Save();

    size_t Count() const { return entries_.size(); }
    size_t PageCount() const { return pages_.size(); }
    bool LoadedFromCache() const { return loaded_from_cache_; }

  private:
    struct Entry {
        std::string name;
        int page = 0;
        PageRect block;  // the padded block in the page
        int width = 0;   // the picture's own pixels
        int height = 0;
        float slice = 0.0F;
        bool keep_aspect = false;
    };
    struct Page {
        GLuint texture = 0;
        ShelfPacker packer{kPageWidth, kPageHeight, kPad};
    };

    bool AddPage();
    TextureRegion RegionOf(const Entry& entry) const;
    void Upload(const Page& page, const PageRect& block, const RgbaImage& premultiplied) const;
    bool ReadCache();
    bool WriteCache();

    std::filesystem::path cache_file_;
    uint64_t cache_key_;
    LogOnce& log_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<Entry> entries_;  // in packing order
    std::map<std::string, TextureRegion, std::less<>> regions_;
    bool dirty_ = false;
    bool loaded_from_cache_ = false;
    int quiet_frames_ = 0;
};

}  // namespace engine
