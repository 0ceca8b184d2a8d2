// Mesh upload: vertex and index buffers, and instance inputs that step once per mesh drawn.
#include "engine/render/gpu_mesh.h"

#include <cstddef>

#include "engine/render/mesh_data.h"
#include "engine/render/shader_programs.h"

namespace engine {

// Copies a mesh built on the CPU into GL buffers and describes its inputs in a vertex array;
// ReleaseMesh deletes them again. Binding order matters: the vertex array is bound first because
// it records the index buffer, and each attribute pointer takes the vertex buffer bound at that
// moment. The GpuMesh returned holds three GL names and has no destructor to free them.
GpuMesh UploadMesh(const MeshData& mesh) {
    GlApi& gl = Gl();
    GpuMesh gpu;
    gl.GenVertexArrays(1, &gpu.vao);
    gl.GenBuffers(1, &gpu.vbo);
    gl.GenBuffers(1, &gpu.ibo);
    gl.BindVertexArray(gpu.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    const auto attrib = [&](GLuint slot, GLint size, size_t offset) {
        gl.EnableVertexAttribArray(slot);
        gl.VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, BufferOffset(offset));
    };
    attrib(kSlotPosition, 3, offsetof(MeshVertex, position));
    attrib(kSlotNormal, 3, offsetof(MeshVertex, normal));
    attrib(kSlotUv, 2, offsetof(MeshVertex, uv));
    attrib(kSlotColor, 4, offsetof(MeshVertex, color));
    // The instance inputs point into the frame's stream buffer when the mesh is drawn.
    for (GLuint slot = kSlotModel; slot <= kSlotUvTransform; ++slot) {
        gl.EnableVertexAttribArray(slot);
        // A divisor of 1 gives each instance its own values; with the default 0 they would advance
        // with each vertex.
        gl.VertexAttribDivisor(slot, 1);
    }
    // Unbound so that a later index buffer binding does not replace the one this vertex array
    // records.
    gl.BindVertexArray(0);
    gpu.index_count = static_cast<GLsizei>(mesh.indices.size());
    gpu.double_sided = mesh.double_sided;
    gpu.radius = mesh.radius;
    return gpu;
}

// Resetting the struct makes a second release do nothing, as does the vao of 0 kept for unknown
// names.
void ReleaseMesh(GpuMesh& mesh) {
    if (mesh.vao != 0) {
        GlApi& gl = Gl();
        gl.DeleteVertexArrays(1, &mesh.vao);
        gl.DeleteBuffers(1, &mesh.vbo);
        gl.DeleteBuffers(1, &mesh.ibo);
        mesh = GpuMesh{};
    }
}

}  // namespace engine
