// The vertex buffer ring and the shared quad index buffer.
#include "engine/render/stream_buffers.h"

#include <algorithm>

#include "engine/render/frame_recording.h"
#include "engine/render/shader_programs.h"

namespace engine {

namespace {

// Streams vertex bytes to the GPU through three buffers used in turn, with one quad index list
// shared by them all. Init comes first, with a GL context current, and builds a vertex array per
// buffer that remembers the attribute layout and the index buffer. Upload then moves to the next
// buffer, and EnsureQuads lengthens the index list when more quads are asked for. Both grow under
// the same buffer names, so the vertex arrays stay valid.
constexpr size_t kInitialQuads = 4096;
constexpr size_t kInitialBytes = 1U << 20U;

}  // namespace

bool StreamBuffers::Init() {
    GlApi& gl = Gl();
    gl.GenBuffers(1, &indices_);
    for (Slot& slot : slots_) {
        gl.GenBuffers(1, &slot.buffer);
        gl.GenVertexArrays(1, &slot.quad_array);
        gl.BindVertexArray(slot.quad_array);
        // The attribute pointer calls below record whichever buffer is bound here, so this bind
        // must come before them.
        gl.BindBuffer(GL_ARRAY_BUFFER, slot.buffer);
        slot.capacity = kInitialBytes;
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        gl.EnableVertexAttribArray(kSlotPosition);
        gl.VertexAttribPointer(kSlotPosition, 3, GL_FLOAT, GL_FALSE, stride,
                               BufferOffset(offsetof(QuadVertex, position)));
        gl.EnableVertexAttribArray(kSlotUv);
        gl.VertexAttribPointer(kSlotUv, 2, GL_FLOAT, GL_FALSE, stride,
                               BufferOffset(offsetof(QuadVertex, uv)));
        gl.EnableVertexAttribArray(kSlotColor);
        gl.VertexAttribPointer(kSlotColor, 4, GL_FLOAT, GL_FALSE, stride,
                               BufferOffset(offsetof(QuadVertex, color)));
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    }
    gl.BindVertexArray(0);
    EnsureQuads(kInitialQuads);
    return gl.GetError() == GL_NO_ERROR;
}

void StreamBuffers::Release() {
    GlApi& gl = Gl();
    for (Slot& slot : slots_) {
        if (slot.buffer != 0) {
            gl.DeleteVertexArrays(1, &slot.quad_array);
            gl.DeleteBuffers(1, &slot.buffer);
            slot = Slot{};
        }
    }
    if (indices_ != 0) {
        gl.DeleteBuffers(1, &indices_);
        indices_ = 0;
    }
}

void StreamBuffers::EnsureQuads(size_t quads) {
    if (quads <= index_quads_) {
        return;
    }
    const size_t count = std::max(quads, index_quads_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(count * 6);
    for (size_t q = 0; q < count; ++q) {
        const auto base = static_cast<uint32_t>(q * 4);
        // For q = 2 the base is 8, giving 8, 9, 10 and 8, 10, 11, so a quad's four vertices must
        // come in order around its edge.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    GlApi& gl = Gl();
    // Binding the index buffer would otherwise change whichever vertex array is bound. Callers
    // must bind their own array again afterwards.
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
    index_quads_ = count;
}

void StreamBuffers::Upload(const std::vector<uint8_t>& bytes) {
    // The slot advances before writing, so Buffer and QuadArray must be read after this call.
    current_ = (current_ + 1) % kRing;
    Slot& slot = slots_[current_];
    GlApi& gl = Gl();
    gl.BindBuffer(GL_ARRAY_BUFFER, slot.buffer);
    if (bytes.size() > slot.capacity) {
        // A 1.5 MiB upload into a 1 MiB slot makes it 2 MiB.
        slot.capacity = std::max(bytes.size(), slot.capacity * 2);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
        ++reallocations_;
    }
    if (!bytes.empty()) {
        // This buffer was last drawn from a ring's length of frames ago, so the driver is done with it.
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    }
}

}  // namespace engine
