// Resolves texture names to GPU textures, making each picture once and keeping generated ones on disk.
#include "engine/render/texture_store.h"

#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/render/byte_hash.h"
#include "engine/render/cache_file.h"
#include "engine/render/generated_textures.h"
#include "engine/render/surface_image.h"
#include "engine/render/ttf_font.h"

namespace engine {

namespace {

// Finds the picture for a name and hands it out as a region of a texture, loading it on first use
// and remembering the answer. Get tries the shared sprite atlas for catalogue pictures that do not
// repeat, and falls back on GetWhole, which gives a picture a texture of its own. Both obtain
// pixels through Load, which picks between emoji, drawn shapes, generated textures and asset
// files. Misses are remembered as well and show the placeholder. Textures are uploaded from the
// constructor on, so a GL context must be current for the store's whole life.
constexpr int kEmojiBitmapSize = 109;  // the only size at which the colour emoji font draws in colour
// A cache file starts with these four bytes, then width and height as two int32 values, 12 bytes
// in all, followed by the RGBA pixels.
constexpr char kCacheMagic[4] = {'S', 'H', 'T', '1'};
// Bump when a shape or the packing changes: sprite pages cached by an older build are then made again.
constexpr uint32_t kAtlasVersion = 1;
// Atlas names of the plain pictures (no catalogue name starts with '#').
constexpr std::string_view kWhiteSprite = "#white";
constexpr std::string_view kPlaceholderSprite = "#placeholder";

RgbaImage PlaceholderImage() {
    RgbaImage grey(1, 1);
    grey.Set(0, 0, glm::vec4(0.55F, 0.55F, 0.58F, 1.0F));
    return grey;
}

// "planet/tex/3" -> "planet_tex_3.v1.rgba"; bump the version when a generator changes.
std::filesystem::path CacheFile(const std::filesystem::path& dir, std::string_view name) {
    std::string file(name);
    for (char& c : file) {
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    return dir / (file + ".v1.rgba");
}

std::optional<RgbaImage> ReadCache(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    if (!ReadCacheFile(file, bytes) || bytes.size() < 12 || std::memcmp(bytes.data(), kCacheMagic, 4) != 0) {
        return std::nullopt;
    }
    int32_t size[2] = {0, 0};
    std::memcpy(size, bytes.data() + 4, sizeof(size));
    // The sides are limited before they are multiplied, and the length must match exactly: a 64 x
    // 32 picture needs 12 + 64 * 32 * 4 = 8204 bytes. A file that fails is treated as absent, so
    // Generated makes the picture again.
    if (size[0] <= 0 || size[1] <= 0 || size[0] > 8192 || size[1] > 8192 ||
        bytes.size() != 12 + static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 4) {
        return std::nullopt;
    }
    RgbaImage image(size[0], size[1]);
    std::memcpy(image.pixels.data(), bytes.data() + 12, image.pixels.size());
    return image;
}

void WriteCache(const std::filesystem::path& file, const RgbaImage& image) {
    std::vector<uint8_t> bytes(12 + image.pixels.size());
    const int32_t size[2] = {image.width, image.height};
    std::memcpy(bytes.data(), kCacheMagic, 4);
    std::memcpy(bytes.data() + 4, size, sizeof(size));
    std::memcpy(bytes.data() + 12, image.pixels.data(), image.pixels.size());
    WriteCacheFile(file, bytes);
}

}  // namespace

TextureStore::TextureStore(const SpriteCatalog& catalog, std::filesystem::path assets_dir,
                           std::filesystem::path cache_dir, std::filesystem::path emoji_font, LogOnce& log)
    : catalog_(catalog),
      assets_dir_(std::move(assets_dir)),
      cache_dir_(std::move(cache_dir)),
      emoji_font_path_(std::move(emoji_font)),
      log_(log) {
    RgbaImage white(1, 1);
    white.Set(0, 0, glm::vec4(1.0F));
    white_ = UploadTexture(white, false, false);
    placeholder_ = UploadTexture(PlaceholderImage(), true, false);
    placeholder_.placeholder = true;
    RgbaImage black(1, 1);
    black.Set(0, 0, glm::vec4(0.0F, 0.0F, 0.0F, 1.0F));
    black_ = UploadTexture(black, false, false);
    // CacheKey reads the catalogue and the emoji font path, so the atlas is made after those
    // members are set. Without a cache directory it gets an empty path.
    atlas_ = std::make_unique<SpriteAtlas>(
        cache_dir_.empty() ? std::filesystem::path()
                           : cache_dir_ / ("sprites.v" + std::to_string(kAtlasVersion) + ".atlas"),
        CacheKey(), log_);
}

TextureStore::~TextureStore() {
    for (auto& [name, texture] : textures_) {
        ReleaseTexture(texture);
    }
    ReleaseTexture(white_);
    ReleaseTexture(black_);
    ReleaseTexture(placeholder_);
}

uint64_t TextureStore::CacheKey() const {
    // Everything the packed pictures are made from: the catalogue's recipes and the emoji font file.
    ByteHash hash;
    hash.Value(kAtlasVersion);
    for (const std::string& name : catalog_.Names()) {
        // The result is used unchecked, so Find must know every name that Names lists.
        const SpriteSource& source = *catalog_.Find(name);
        hash.Text(name);
        hash.Value(source.kind);
        hash.Value(source.emoji);
        // The recipe is hashed field by field. A new field that changes how a sprite looks must be
        // added here, or the key stays the same when its value changes.
        hash.Text(source.shape.shape);
        hash.Value(source.shape.width);
        hash.Value(source.shape.height);
        hash.Value(source.shape.radius);
        hash.Value(source.shape.thickness);
        hash.Value(source.slice);
        hash.Value(source.repeat);
    }
    hash.Text(emoji_font_path_.string());
    std::error_code error;
    // The error_code overloads do not throw. When the font file is missing they return fixed
    // values, so the key is still well defined.
    hash.Value(static_cast<uint64_t>(std::filesystem::file_size(emoji_font_path_, error)));
    const auto written = std::filesystem::last_write_time(emoji_font_path_, error);
    hash.Value(static_cast<int64_t>(written.time_since_epoch().count()));
    return hash.Digest();
}

const TextureRegion& TextureStore::White() {
    if (!white_region_) {
        const TextureRegion* packed = atlas_->Find(kWhiteSprite);
        if (packed == nullptr) {
            RgbaImage white(1, 1);
            white.Set(0, 0, glm::vec4(1.0F));
            packed = atlas_->Add(kWhiteSprite, white, 0.0F, false);
            ++uploads_;
        }
        // The region is copied, so later calls skip the atlas lookup. If the atlas has no place
        // for it, the one-pixel texture made in the constructor serves instead.
        white_region_ = packed != nullptr ? *packed : WholeRegion(white_);
    }
    return *white_region_;
}

const TextureRegion& TextureStore::Placeholder() {
    if (!placeholder_region_) {
        const TextureRegion* packed = atlas_->Find(kPlaceholderSprite);
        if (packed == nullptr) {
            packed = atlas_->Add(kPlaceholderSprite, PlaceholderImage(), 0.0F, false);
            ++uploads_;
        }
        placeholder_region_ = packed != nullptr ? *packed : WholeRegion(placeholder_);
        // The flag is set on the copy, so it holds whether the region came from the atlas or from
        // the separate texture.
        placeholder_region_->placeholder = true;
    }
    return *placeholder_region_;
}

const TextureRegion& TextureStore::Get(std::string_view name) {
    if (auto it = regions_.find(name); it != regions_.end()) {
        return it->second;
    }
    const SpriteSource* source = catalog_.Find(name);
    std::optional<TextureRegion> region;
    // Texture wrapping repeats a whole texture, not a part of one, so repeating pictures stay out
    // of the atlas and get their own texture below.
    if (source != nullptr && !source->repeat) {
        const TextureRegion* packed = atlas_->Find(name);
        if (packed == nullptr) {
            bool repeat = false;
            if (std::optional<RgbaImage> image = Load(name, repeat); image && !image->Empty()) {
                packed = atlas_->Add(name, *image, source->slice, source->kind == SpriteSource::Kind::Emoji);
                ++uploads_;
            }
        }
        if (packed != nullptr) {
            region = *packed;
        }
    }
    // Reached for names outside the catalogue, repeating pictures, and sprites that could not be
    // loaded or packed. In the last two cases the slice and aspect settings still have to come
    // from the catalogue; a placeholder takes neither.
    if (!region) {
        const GpuTexture& whole = GetWhole(name);
        region = whole.placeholder ? Placeholder() : WholeRegion(whole);
        if (source != nullptr && !whole.placeholder) {
            region->slice = source->slice;
            region->keep_aspect = source->kind == SpriteSource::Kind::Emoji;
        }
    }
    return regions_.emplace(std::string(name), *region).first->second;
}

const GpuTexture& TextureStore::GetWhole(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second.id == 0 ? placeholder_ : it->second;
    }
    bool repeat = false;
    std::optional<RgbaImage> image = Load(name, repeat);
    // On a miss this copy is stored with id 0, so the name is neither loaded nor logged again, and
    // the destructor's loop does not release the shared placeholder under each missed name.
    GpuTexture texture = placeholder_;
    if (image && !image->Empty()) {
        texture = UploadTexture(*image, repeat, true);
        ++uploads_;
    } else {
        log_.Warning("Renderer: no texture or sprite named \"" + std::string(name) +
                     "\"; drawing a placeholder");
        texture.id = 0;  // the placeholder is shared; the entry only remembers the miss
    }
    auto [it, inserted] = textures_.emplace(std::string(name), texture);
    return it->second.id == 0 ? placeholder_ : it->second;
}

void TextureStore::EndFrame() {
    atlas_->EndFrame();
}

std::optional<RgbaImage> TextureStore::Load(std::string_view name, bool& repeat) {
    // The catalogue wins over a generated texture or a file of the same name, and a sprite that
    // fails to draw does not fall through to them. For asset files, repeat keeps the value the
    // caller gave it.
    if (const SpriteSource* source = catalog_.Find(name)) {
        repeat = source->repeat;
        ++sprites_made_;
        if (source->kind == SpriteSource::Kind::Emoji) {
            return Emoji(source->emoji);
        }
        return DrawShape(source->shape);
    }
    if (IsGeneratedTextureName(name)) {
        repeat = name.starts_with("planet/");
        return Generated(name);
    }
    return AssetFile(name);
}

std::optional<RgbaImage> TextureStore::Emoji(char32_t code_point) {
    if (!emoji_font_tried_) {
        // Set before opening, so a font that fails is tried and logged just once; from then on
        // each emoji comes back as none.
        emoji_font_tried_ = true;
        TTF_Font* font = TTF_OpenFont(emoji_font_path_.string().c_str(), kEmojiBitmapSize);
        if (font != nullptr) {
            emoji_font_ = std::make_unique<TtfFont>();
            emoji_font_->font = font;
        } else {
            log_.Warning("Renderer: cannot open the emoji font " + emoji_font_path_.string() + ": " +
                         TTF_GetError());
        }
    }
    // Without the glyph check, a character the font lacks would be drawn as its missing-glyph box
    // instead of becoming a placeholder.
    if (emoji_font_ == nullptr || TTF_GlyphIsProvided32(emoji_font_->font, code_point) == 0) {
        return std::nullopt;
    }
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(emoji_font_->font, code_point, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return std::nullopt;
    }
    // A failed conversion gives an empty picture rather than none, which is why Get and GetWhole
    // also test Empty.
    RgbaImage image = ImageFromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

std::optional<RgbaImage> TextureStore::Generated(std::string_view name) {
    const std::filesystem::path file =
        cache_dir_.empty() ? std::filesystem::path() : CacheFile(cache_dir_, name);
    if (!file.empty()) {
        if (auto cached = ReadCache(file)) {
            return cached;
        }
    }
    // Only a picture that was actually made is written to disk, so a name the generator does not
    // know leaves no cache file.
    std::optional<RgbaImage> image = GenerateTexture(name);
    if (image && !file.empty()) {
        WriteCache(file, *image);
    }
    return image;
}

std::optional<RgbaImage> TextureStore::AssetFile(std::string_view name) {
    // Joining a path that starts with a slash would discard assets_dir_, so such names are turned
    // away. The ".." test looks at the whole text, so "a..b" is refused too.
    if (assets_dir_.empty() || name.empty() || name.find("..") != std::string_view::npos ||
        name.front() == '/') {
        return std::nullopt;
    }
    std::filesystem::path file = assets_dir_ / std::filesystem::path(name);
    // "ui/gear" becomes "ui/gear.png", while a name with an extension is used as it stands. Only
    // the PNG decoder is built in, so a file in another format ends in the warning below.
    if (!file.has_extension()) {
        file += ".png";
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the rows are w * 4 bytes; channels
    // receives the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        log_.Warning("Renderer: cannot read the image " + file.string() + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image(w, h);
    std::memcpy(image.pixels.data(), data, image.pixels.size());
    stbi_image_free(data);
    return image;
}

}  // namespace engine
