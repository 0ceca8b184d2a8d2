// A mesh on the GPU: its vertex array (vertex buffer and indices, instance inputs waiting for a buffer).
#pragma once

#include "engine/render/gl_api.h"

namespace engine {

struct MeshData;

struct GpuMesh {
    GLuint vao = 0;  // 0: the name is unknown
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei index_count = 0;
    bool double_sided = false;
    float radius = 0.0F;  // farthest vertex from the origin
};

GpuMesh UploadMesh(const MeshData& mesh);
void ReleaseMesh(GpuMesh& mesh);

}  // namespace engine
