// The buffers a frame's vertices and instances stream through: a ring of a few vertex buffers reused in turn
// (each filled once a frame with everything the frame draws), and one index buffer of quads for them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl_api.h"

namespace engine {

class StreamBuffers {
  public:
    static constexpr size_t kRing = 3;

    bool Init();
    void Release();
    // Copies the frame's bytes into the next buffer of the ring (quad vertices first) and binds it.
    void Upload(const std::vector<uint8_t>& bytes);
    // The current buffer, and its vertex array for quads (vertices from offset 0, quad indices bound).
    GLuint Buffer() const { return slots_[current_].buffer; }
    GLuint QuadArray() const { return slots_[current_].quad_array; }
    // Makes the index buffer cover `quads` quads.
    void EnsureQuads(size_t quads);
    uint64_t Reallocations() const { return reallocations_; }  // buffer stores made so far

  private:
    struct Slot {
        GLuint buffer = 0;
        GLuint quad_array = 0;
        size_t capacity = 0;  // bytes
    };
    Slot slots_[kRing];
    size_t current_ = 0;
    GLuint indices_ = 0;
    size_t index_quads_ = 0;
    uint64_t reallocations_ = 0;
};

}  // namespace engine
