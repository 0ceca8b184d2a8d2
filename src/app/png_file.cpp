// PNG writing through stb_image_write (Debian's libstb).
#include "app/png_file.h"

#include <stb_image_write.h>

namespace app {

// Refuses a frame whose byte count does not fit its size, then hands the pixels to stb.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // The product is taken in size_t, past the range of int; a 2x2 frame needs 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no frame to write (" + std::to_string(width) + "x" + std::to_string(height) + ", " +
                std::to_string(rgba.size()) + " bytes)";
        return false;
    }
    // Rows are tightly packed, four bytes a pixel.
    if (stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace app
