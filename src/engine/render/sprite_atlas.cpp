// Sprite pages: padded blocks with their mipmap levels made on the CPU, and the cache file of all pages.
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/render/byte_hash.h"
#include "engine/render/cache_file.h"
#include "engine/render/mipmaps.h"

namespace engine {

namespace {

// Packs named pictures into at most kMaxPages shared textures and keeps the result on disk. Add
// finds a block in a page, uploads the premultiplied picture with its mipmap levels, and records
// an Entry from which RegionOf derives the region that Find hands out. The entries stay in packing
// order, because ReadCache rebuilds each page's packer by allocating the same blocks again.
// WriteCache and ReadCache walk the same sequence of header, entries, row counts and pixels, so a
// change to one needs the same change in the other. Construction, adding, saving and destruction
// all make GL calls and need the context current.
constexpr char kMagic[4] = {'S', 'H', 'A', 'T'};
// Has to go up whenever the order, width or meaning of the stored fields changes, or ReadCache
// would take an old file for a new one.
constexpr uint32_t kFormatVersion = 1;

// A mipmap level of a picture in its block's level, the level's edge texels repeated outwards, as clamping
// a texture of its own would sample them at that level.
RgbaImage PaddedLevel(const RgbaImage& level, const PageRect& block, int l) {
    RgbaImage out(block.w >> l, block.h >> l);
    // The padding halves with the level: 16, 8, 4, 2 and 1 texels for levels 0 to 4. One more
    // level would leave none, and neighbouring blocks would blend into each other.
    const int pad = SpriteAtlas::kPad >> l;
    for (int y = 0; y < out.height; ++y) {
        const int sy = std::clamp(y - pad, 0, level.height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int sx = std::clamp(x - pad, 0, level.width - 1);
            std::memcpy(out.At(x, y), level.At(sx, sy), 4);
        }
    }
    return out;
}

int LevelRows(int rows, int level) {
    // Rounds up, so a partly used last row is kept: 70 rows at level 4 give (70 + 15) >> 4 = 5.
    // WriteCache and ReadCache must both use this, or the pixel data would be cut at different
    // places.
    return rows <= 0 ? 0 : std::max(1, (rows + (1 << level) - 1) >> level);
}

class Writer {
  public:
    template <class T>
    void Put(const T& value) {
        // Copies the value as it lies in memory, in the machine's byte order, so T must be
        // trivially copyable. Arrays go in whole.
        Bytes(&value, sizeof(T));
    }
    void Bytes(const void* bytes, size_t size) {
        const size_t at = data.size();
        data.resize(at + size);
        // With nothing to copy either pointer may be null, which memcpy does not allow even for a
        // size of zero.
        if (size > 0) {
            std::memcpy(data.data() + at, bytes, size);
        }
    }
    std::vector<uint8_t> data;
};

}  // namespace

SpriteAtlas::SpriteAtlas(std::filesystem::path cache_file, uint64_t cache_key, LogOnce& log)
    : cache_file_(std::move(cache_file)), cache_key_(cache_key), log_(log) {
    if (!cache_file_.empty()) {
        loaded_from_cache_ = ReadCache();
    }
}

SpriteAtlas::~SpriteAtlas() {
    // Must come before the textures are deleted, since saving reads the pixels back from them.
    Save();
    for (const auto& page : pages_) {
        Gl().DeleteTextures(1, &page->texture);
    }
}

const TextureRegion* SpriteAtlas::Find(std::string_view name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

bool SpriteAtlas::AddPage() {
    if (pages_.size() >= static_cast<size_t>(kMaxPages)) {
        return false;
    }
    GlApi& gl = Gl();
    auto page = std::make_unique<Page>();
    gl.GenTextures(1, &page->texture);
    gl.BindTexture(GL_TEXTURE_2D, page->texture);
    for (int level = 0; level < kLevels; ++level) {
        // Only reserves storage; the texels are undefined until Upload or ReadCache fills them.
        // Every level up to GL_TEXTURE_MAX_LEVEL has to exist, or the texture is incomplete and
        // cannot be sampled with mipmaps.
        gl.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, kPageWidth >> level, kPageHeight >> level, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, nullptr);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
    pages_.push_back(std::move(page));
    return true;
}

TextureRegion SpriteAtlas::RegionOf(const Entry& entry) const {
    TextureRegion region;
    region.texture = pages_[static_cast<size_t>(entry.page)]->texture;
    const glm::vec2 page(kPageWidth, kPageHeight);
    // Skips the padding, so the region covers the picture alone. A 32 x 32 picture in the block at
    // (64, 0) starts at (80, 16), giving uv_min (80/2048, 16/1024) and uv_max (112/2048, 48/1024).
    const glm::vec2 origin(entry.block.x + kPad, entry.block.y + kPad);
    region.uv_min = origin / page;
    region.uv_max = (origin + glm::vec2(entry.width, entry.height)) / page;
    region.width = entry.width;
    region.height = entry.height;
    region.slice = entry.slice;
    region.keep_aspect = entry.keep_aspect;
    return region;
}

void SpriteAtlas::Upload(const Page& page, const PageRect& block, const RgbaImage& premultiplied) const {
    GlApi& gl = Gl();
    gl.BindTexture(GL_TEXTURE_2D, page.texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Colours are already multiplied by alpha here, so linear filtering does not pull in the
    // colour of fully transparent texels. Each further level is made from the one before it, not
    // from the full picture.
    RgbaImage level = premultiplied;
    for (int l = 0; l < kLevels; ++l) {
        if (l > 0) {
            level = HalfSize(level);
        }
        const RgbaImage padded = PaddedLevel(level, block, l);
        // Block positions and sizes are multiples of 16, so these shifts are exact at every level
        // up to 4 and the block's levels line up.
        gl.TexSubImage2D(GL_TEXTURE_2D, l, block.x >> l, block.y >> l, padded.width, padded.height, GL_RGBA,
                         GL_UNSIGNED_BYTE, padded.pixels.data());
    }
}

const TextureRegion* SpriteAtlas::Add(std::string_view name, const RgbaImage& image, float slice,
                                      bool keep_aspect) {
    if (image.Empty()) {
        return nullptr;
    }
    // The first picture under a name wins: a later call gets the known region back, and its image,
    // slice and keep_aspect are ignored.
    if (const TextureRegion* known = Find(name)) {
        return known;
    }
    const int w = image.width + 2 * kPad;
    const int h = image.height + 2 * kPad;
    std::optional<PageRect> block;
    size_t page = 0;
    // The increment also runs after a successful Allocate, so `page` ends one past the page that
    // was used. A block found in pages_[0] leaves page at 1, which is why page - 1 is used below.
    for (; page < pages_.size() && !block; ++page) {
        block = pages_[page]->packer.Allocate(w, h);
    }
    if (!block) {
        if (!AddPage()) {
            log_.Warning("Renderer: the sprite pages are full; \"" + std::string(name) + "\" is not packed");
            return nullptr;
        }
        block = pages_.back()->packer.Allocate(w, h);
        // Keeps the one-past convention of the loop above for the page just added.
        page = pages_.size();
        if (!block) {
            return nullptr;  // larger than a page
        }
    }
    Entry entry;
    entry.name = std::string(name);
    entry.page = static_cast<int>(page - 1);
    entry.block = *block;
    entry.width = image.width;
    entry.height = image.height;
    entry.slice = slice;
    entry.keep_aspect = keep_aspect;
    Upload(*pages_[page - 1], *block, Premultiplied(image));
    entries_.push_back(entry);
    dirty_ = true;
    quiet_frames_ = 0;
    // Map nodes do not move, so the returned pointer stays valid while more pictures are added.
    return &regions_.emplace(entry.name, RegionOf(entry)).first->second;
}

void SpriteAtlas::EndFrame() {
    // The counter only advances while something is unsaved, and Add sets it back to 0. A burst of
    // new pictures is therefore written once, at the 120th EndFrame in a row without an addition.
    if (dirty_ && ++quiet_frames_ >= kQuietFramesBeforeSave) {
        Save();
    }
}

void SpriteAtlas::Save() {
    if (!dirty_ || cache_file_.empty()) {
        return;
    }
    dirty_ = false;  // a failed write is not retried every frame
    if (!WriteCache()) {
        log_.Warning("Renderer: cannot write the sprite cache " + cache_file_.string());
    }
}

bool SpriteAtlas::ReadCache() {
    std::ifstream in(cache_file_, std::ios::binary);
    if (!in) {
        return false;  // none yet
    }
    // Undoes whatever was loaded so far, so that Add starts from an atlas without pages, and
    // returns false for the caller to pass on.
    const auto damaged = [this](const char* why) {
        log_.Warning("Renderer: the sprite cache " + cache_file_.string() + " is not usable (" + why +
                     "); the pictures are made again");
        for (const auto& page : pages_) {
            Gl().DeleteTextures(1, &page->texture);
        }
        pages_.clear();
        entries_.clear();
        regions_.clear();
        return false;
    };
    // Read a piece at a time, every byte hashed; the pages go to the GPU as they come and are dropped again
    // when the checksum at the end does not match.
    ByteHash hash;
    const auto get_bytes = [&](void* out, size_t size) {
        in.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
        hash.Bytes(out, size);
        // A short read sets the stream's fail bit, so a truncated file shows up here as false.
        return static_cast<bool>(in);
    };
    // Taking the value by reference keeps array types whole: sizeof gives 16 bytes for dims and 24
    // for the entry's fields.
    const auto get = [&](auto& value) { return get_bytes(&value, sizeof(value)); };
    char magic[4] = {};
    uint32_t version = 0;
    uint64_t key = 0;
    uint32_t dims[4] = {};  // page width, page height, levels, pad
    uint32_t page_count = 0;
    uint32_t entry_count = 0;
    if (!get(magic) || std::memcmp(magic, kMagic, 4) != 0 || !get(version) || version != kFormatVersion) {
        return damaged("format");
    }
    if (!get(key) || key != cache_key_) {
        // Made from another catalogue or font: quietly replaced.
        return false;
    }
    if (!get(dims) || dims[0] != kPageWidth || dims[1] != kPageHeight || dims[2] != kLevels ||
        dims[3] != kPad || !get(page_count) || page_count > kMaxPages || !get(entry_count)) {
        return damaged("layout");
    }
    for (uint32_t i = 0; i < page_count; ++i) {
        // The result can be ignored: there are no pages yet and page_count was checked against
        // kMaxPages.
        AddPage();
    }
    for (uint32_t i = 0; i < entry_count; ++i) {
        uint16_t name_size = 0;
        std::string name;
        uint8_t page = 0;
        int32_t fields[6] = {};  // block x, y, w, h, picture width, height
        float slice = 0.0F;
        uint8_t keep_aspect = 0;
        if (!get(name_size)) {
            return damaged("entries");
        }
        name.resize(name_size);
        if (!get_bytes(name.data(), name_size) || !get(page) || !get(fields) || !get(slice) ||
            !get(keep_aspect) || page >= page_count) {
            return damaged("entries");
        }
        // Packing the same sizes in the same order must give the same places.
        const std::optional<PageRect> block = pages_[page]->packer.Allocate(fields[2], fields[3]);
        if (!block || block->x != fields[0] || block->y != fields[1] || block->w != fields[2] ||
            block->h != fields[3] || fields[4] <= 0 || fields[5] <= 0 || fields[4] + 2 * kPad > block->w ||
            fields[5] + 2 * kPad > block->h) {
            return damaged("places");
        }
        Entry entry;
        entry.name = std::move(name);
        entry.page = page;
        entry.block = *block;
        entry.width = fields[4];
        entry.height = fields[5];
        entry.slice = slice;
        entry.keep_aspect = keep_aspect != 0;
        entries_.push_back(std::move(entry));
    }
    std::vector<uint32_t> rows(page_count);
    for (uint32_t p = 0; p < page_count; ++p) {
        // Too many rows would upload past the texture's edge; fewer than the rebuilt packer uses
        // would leave blocks without their pixels.
        if (!get(rows[p]) || rows[p] > kPageHeight ||
            static_cast<int>(rows[p]) < pages_[p]->packer.UsedHeight()) {
            return damaged("rows");
        }
    }
    constexpr int kBandRows = 64;
    // Sized for level 0, the widest: 2048 x 64 x 4 = 524288 bytes. Smaller levels use only the
    // front of it.
    std::vector<uint8_t> band(static_cast<size_t>(kPageWidth) * kBandRows * 4);
    GlApi& gl = Gl();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t p = 0; p < page_count; ++p) {
        gl.BindTexture(GL_TEXTURE_2D, pages_[p]->texture);
        for (int l = 0; l < kLevels; ++l) {
            const int level_rows = LevelRows(static_cast<int>(rows[p]), l);
            const int level_width = kPageWidth >> l;
            // A page with 160 used rows comes in bands of 64, 64 and 32 at level 0, then 64 and 16
            // at level 1.
            for (int y = 0; y < level_rows; y += kBandRows) {
                const int band_rows = std::min(kBandRows, level_rows - y);
                if (!get_bytes(band.data(), static_cast<size_t>(level_width) * band_rows * 4)) {
                    return damaged("pixels");
                }
                // The pixels were read back from a page, so they are already premultiplied and
                // padded and go up unchanged.
                gl.TexSubImage2D(GL_TEXTURE_2D, l, 0, y, level_width, band_rows, GL_RGBA, GL_UNSIGNED_BYTE,
                                 band.data());
            }
        }
    }
    uint64_t stored = 0;
    // Read directly instead of through `get`, because the digest covers only the bytes before it.
    in.read(reinterpret_cast<char*>(&stored), sizeof(stored));
    if (!in || in.peek() != std::char_traits<char>::eof()) {
        return damaged("length");
    }
    if (stored != hash.Digest()) {
        return damaged("checksum");
    }
    // Regions are filled only after the checksum matched, and hold the names of this run's
    // textures, which are not in the file.
    for (const Entry& entry : entries_) {
        regions_.emplace(entry.name, RegionOf(entry));
    }
    return true;
}

bool SpriteAtlas::WriteCache() {
    Writer header;
    header.Bytes(kMagic, 4);
    header.Put(kFormatVersion);
    header.Put(cache_key_);
    const uint32_t dims[4] = {kPageWidth, kPageHeight, kLevels, kPad};
    header.Put(dims);
    header.Put(static_cast<uint32_t>(pages_.size()));
    header.Put(static_cast<uint32_t>(entries_.size()));
    for (const Entry& entry : entries_) {
        header.Put(static_cast<uint16_t>(entry.name.size()));
        header.Bytes(entry.name.data(), entry.name.size());
        header.Put(static_cast<uint8_t>(entry.page));
        const int32_t fields[6] = {entry.block.x, entry.block.y, entry.block.w,
                                   entry.block.h, entry.width,   entry.height};
        header.Put(fields);
        header.Put(entry.slice);
        header.Put(static_cast<uint8_t>(entry.keep_aspect ? 1 : 0));
    }
    for (const auto& page : pages_) {
        header.Put(static_cast<uint32_t>(page->packer.UsedHeight()));
    }
    CacheFileWriter out(cache_file_);
    out.Append(header.data.data(), header.data.size());
    // The pages are read back from the GPU, level by level and a band of rows at a time, through a
    // framebuffer, so no whole page is ever copied in memory.
    constexpr int kBandRows = 64;
    GlApi& gl = Gl();
    GLint previous = 0;
    // Saving can happen between frames of a caller that has its own framebuffer bound, so the
    // binding is noted here and put back at the end.
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> band(static_cast<size_t>(kPageWidth) * kBandRows * 4);
    bool ok = true;
    for (const auto& page : pages_) {
        for (int l = 0; l < kLevels && ok; ++l) {
            const int level_rows = LevelRows(page->packer.UsedHeight(), l);
            const int level_width = kPageWidth >> l;
            // A page without shelves has no rows; it adds no pixels here, and ReadCache's loop
            // likewise reads none for it.
            if (level_rows > 0) {
                gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page->texture,
                                        l);
                ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            }
            for (int y = 0; y < level_rows && ok; y += kBandRows) {
                const int rows = std::min(kBandRows, level_rows - y);
                // Row y of the framebuffer is texel row y of the level, the same y ReadCache
                // uploads to, so nothing is flipped.
                gl.ReadPixels(0, y, level_width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
                out.Append(band.data(), static_cast<size_t>(level_width) * rows * 4);
            }
        }
    }
    // Reached on failure too: `ok` only ends the loops, so the binding is restored and the
    // framebuffer deleted either way.
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl.DeleteFramebuffers(1, &framebuffer);
    // When a level could not be attached, Commit is not called and the save counts as failed.
    return ok && out.Commit();
}

}  // namespace engine
