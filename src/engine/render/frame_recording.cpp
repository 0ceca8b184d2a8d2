// Recording a frame (batching quads, grouping meshes, fingerprinting) and submitting it to GL in one upload.
#include "engine/render/frame_recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gpu_mesh.h"
#include "engine/render/stream_buffers.h"

namespace engine {

namespace {

// Recording turns drawing calls into a list of steps, which Submit replays in order from one
// shared upload. Begin comes first, and a camera must be open before meshes are added. Opaque
// meshes wait until a transparent mesh, a new camera, the interface or Submit flushes them,
// grouped by key; the same events close the open run of quads. Each mesh and each visible quad
// also feeds the fingerprint as it is added, so later regrouping does not alter it. In the upload
// the batches' vertices come first and the mesh instances follow.
void HashKey(ByteHash& hash, const MeshKey& key) {
    hash.Value(key.program);
    hash.Value(reinterpret_cast<uintptr_t>(key.mesh));
    hash.Value(key.textures);
    hash.Value(key.has_trees);
    hash.Value(key.rim);
    hash.Value(key.cull);
}

// Copies raw bytes, so T must be trivially copyable. An empty vector may have a null data pointer,
// which memcpy must not be given.
template <class T>
void Append(std::vector<uint8_t>& bytes, const std::vector<T>& items) {
    const size_t at = bytes.size();
    bytes.resize(at + items.size() * sizeof(T));
    if (!items.empty()) {
        std::memcpy(bytes.data() + at, items.data(), items.size() * sizeof(T));
    }
}

void SetBlend(Blend blend) {
    if (blend == Blend::Additive) {
        Gl().BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        Gl().BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// The instance inputs of a mesh's vertex array, read from `offset` in the bound buffer.
void PointInstances(size_t offset) {
    GlApi& gl = Gl();
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // A vertex attribute holds at most four floats, so a matrix takes one slot per column, in
    // consecutive slots: four for the model, three for the normal matrix.
    for (GLuint column = 0; column < 4; ++column) {
        gl.VertexAttribPointer(
            kSlotModel + column, 4, GL_FLOAT, GL_FALSE, stride,
            BufferOffset(offset + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        gl.VertexAttribPointer(
            kSlotNormalMatrix + column, 3, GL_FLOAT, GL_FALSE, stride,
            BufferOffset(offset + offsetof(MeshInstance, normal_matrix) + column * sizeof(glm::vec3)));
    }
    gl.VertexAttribPointer(kSlotTint, 4, GL_FLOAT, GL_FALSE, stride,
                           BufferOffset(offset + offsetof(MeshInstance, tint)));
    gl.VertexAttribPointer(kSlotUvTransform, 4, GL_FLOAT, GL_FALSE, stride,
                           BufferOffset(offset + offsetof(MeshInstance, uv)));
}

// Sets the scissor to a box (drawable pixels, y down), whole pixels rounded outwards.
void ScissorTo(const ScreenBox& box, int drawable_height) {
    const ScreenBox whole{glm::floor(box.min), glm::ceil(box.max)};
    const auto x = static_cast<GLint>(whole.min.x);
    // GL rejects a negative size, and boxes that do not meet intersect to a reversed one; it
    // becomes an empty scissor that lets nothing through.
    const auto w = static_cast<GLsizei>(std::max(0.0F, whole.max.x - whole.min.x));
    const auto h = static_cast<GLsizei>(std::max(0.0F, whole.max.y - whole.min.y));
    // GL counts y from the bottom. With a height of 100, a box from y 10.2 to 20.5 rounds to
    // 10..21 and gives a scissor at y 79, 11 high.
    Gl().Scissor(x, drawable_height - static_cast<GLint>(whole.max.y), w, h);
}

}  // namespace

// Equal keys share one set of uniforms and textures, so a new field that affects drawing belongs
// here, and in HashKey too, or a change of it would go unnoticed by the fingerprint.
bool MeshKey::operator==(const MeshKey& other) const {
    return program == other.program && mesh == other.mesh &&
           std::equal(textures, textures + 4, other.textures) && has_trees == other.has_trees &&
           rim == other.rim && cull == other.cull;
}

void FrameRecording::Begin(glm::ivec2 drawable) {
    drawable_ = drawable;
    steps_.clear();
    cameras_.clear();
    clips_.clear();
    runs_.clear();
    // Only the count restarts; the batches keep their vectors' memory for NewBatch to reuse.
    used_batches_ = 0;
    groups_.clear();
    instances_.clear();
    pending_opaque_.clear();
    pending_instances_.clear();
    in_run_ = false;
    in_interface_ = false;
    quad_count_ = 0;
    quad_pixels_ = 0.0;
    fingerprint_.Reset();
    fingerprint_.Frame().Value(drawable);
}

void FrameRecording::BeginCamera(const CameraView& view) {
    // Flushing before ending the run puts the last camera's opaque meshes ahead of its open quads,
    // even those meshes added after the quads began.
    FlushOpaque();
    EndRun();
    cameras_.push_back(view);
    steps_.push_back({Step::Kind::Camera, cameras_.size() - 1});
    in_interface_ = false;
    // view_proj is left out: if it alone changes, the projected points move, and the frame counts
    // as moved instead of wholly changed.
    ByteHash& frame = fingerprint_.Frame();
    frame.Value(view.viewport);
    frame.Value(view.clear);
    frame.Value(view.background);
    frame.Value(view.light_dir);
    frame.Value(view.light_color);
    frame.Value(view.ambient);
    frame.Value(view.view_dir);
}

glm::vec2 FrameRecording::ToScreen(const glm::mat4& transform, glm::vec3 position) const {
    const glm::vec4 clip = transform * glm::vec4(position, 1.0F);
    // Keeps the division finite for a point level with the eye, where w is zero.
    const float w = std::abs(clip.w) > 1e-12F ? clip.w : 1e-12F;
    const glm::ivec4 viewport = cameras_.back().viewport;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // In a 200 by 100 viewport at the origin of a drawable 100 high, ndc (0.5, 0.5) becomes (150,
    // 75) from the bottom and (150, 25) with y down.
    const glm::vec2 gl_px =
        glm::vec2(viewport.x, viewport.y) + (ndc * 0.5F + 0.5F) * glm::vec2(viewport.z, viewport.w);
    return {gl_px.x, static_cast<float>(drawable_.y) - gl_px.y};
}

ScreenBox FrameRecording::ViewportBox(const CameraView& view) const {
    const glm::ivec4 v = view.viewport;
    // The viewport's y is its lower edge from the bottom: with a height of 100, y 10 and h 30 span
    // 60 to 90 with y down.
    const float top = static_cast<float>(drawable_.y - (v.y + v.w));
    return {{static_cast<float>(v.x), top}, {static_cast<float>(v.x + v.z), top + static_cast<float>(v.w)}};
}

ScreenBox FrameRecording::Scissor() const {
    // The last camera stays in cameras_ during the interface, so the flag has to be asked first.
    if (in_interface_ || cameras_.empty()) {
        return {{0.0F, 0.0F}, glm::vec2(drawable_)};
    }
    return ViewportBox(cameras_.back());
}

void FrameRecording::AddMeshPoints(const MeshKey& key, const MeshInstance& instance) {
    ByteHash& hash = fingerprint_.GroupHash();
    HashKey(hash, key);
    hash.Value(instance.tint);
    hash.Value(instance.uv);
    // Without a positive radius the points would fall together and the box would shrink to a dot;
    // 1 keeps turning and scaling visible.
    const float r = key.mesh->radius > 0.0F ? key.mesh->radius : 1.0F;
    const glm::mat4 transform = cameras_.back().view_proj * instance.model;
    // The box: the bounding cube's corners, so it holds everything the mesh draws.
    ScreenBox box = ScreenBox::None();
    // The three low bits pick the signs: corner 5, binary 101, is (r, -r, r).
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{(corner & 1) != 0 ? r : -r, (corner & 2) != 0 ? r : -r,
                              (corner & 4) != 0 ? r : -r};
        const glm::vec2 at = ToScreen(transform, local);
        // Union skips empty boxes, and a bare point is one, so each corner is given a pixel of
        // extent.
        box = box.Union({at, at + glm::vec2(1.0F)});
    }
    fingerprint_.AddBox(box.Intersect(Scissor()));
    // The points: the ends of the bounding sphere's axes, which move as far as its surface does.
    for (int axis = 0; axis < 3; ++axis) {
        // A model turning in place moves these six points while its centre stays put, so rotation
        // registers as movement too.
        glm::vec3 end{0.0F};
        end[axis] = r;
        fingerprint_.AddPoint(ToScreen(transform, end));
        fingerprint_.AddPoint(ToScreen(transform, -end));
    }
}

// The fingerprint is fed at once, while the caller's group is still current; the instance waits
// beside its key until FlushOpaque.
void FrameRecording::AddOpaqueMesh(const MeshKey& key, const MeshInstance& instance) {
    AddMeshPoints(key, instance);
    pending_opaque_.push_back({key, pending_instances_.size()});
    pending_instances_.push_back(instance);
}

void FrameRecording::FlushOpaque() {
    if (pending_opaque_.empty()) {
        return;
    }
    // Groups keep the order of their first mesh; within a group, meshes keep theirs.
    std::vector<size_t> order(pending_opaque_.size());
    std::vector<size_t> group_of(pending_opaque_.size());
    std::vector<MeshKey> keys;
    for (size_t i = 0; i < pending_opaque_.size(); ++i) {
        const auto found = std::find(keys.begin(), keys.end(), pending_opaque_[i].key);
        // Taken before the push_back below, which may invalidate `found`. For a key not seen yet
        // the distance to the end is the index it is about to get.
        group_of[i] = static_cast<size_t>(found - keys.begin());
        if (found == keys.end()) {
            keys.push_back(pending_opaque_[i].key);
        }
        order[i] = i;
    }
    // Keys A, B, A give groups 0, 1, 0 and the order 0, 2, 1: one draw of two instances and one of
    // a single instance. Stability keeps the meshes of a group in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return group_of[a] < group_of[b]; });
    for (size_t i = 0; i < order.size();) {
        MeshGroup group;
        group.key = pending_opaque_[order[i]].key;
        group.first_instance = instances_.size();
        const size_t g = group_of[order[i]];
        // Copies one group's instances side by side, as an instanced draw needs them. It takes at
        // least one mesh per pass, so the outer loop, which does not advance i itself, ends.
        while (i < order.size() && group_of[order[i]] == g) {
            instances_.push_back(pending_instances_[pending_opaque_[order[i]].instance]);
            ++group.count;
            ++i;
        }
        groups_.push_back(group);
        steps_.push_back({Step::Kind::Meshes, groups_.size() - 1});
    }
    pending_opaque_.clear();
    pending_instances_.clear();
}

// Blending depends on order, so what came before gets its steps first, and the mesh has a group to
// itself even when its key equals the previous one.
void FrameRecording::AddTransparentMesh(const MeshKey& key, const MeshInstance& instance) {
    FlushOpaque();
    EndRun();
    AddMeshPoints(key, instance);
    MeshGroup group;
    group.key = key;
    group.transparent = true;
    group.first_instance = instances_.size();
    group.count = 1;
    instances_.push_back(instance);
    groups_.push_back(group);
    steps_.push_back({Step::Kind::Meshes, groups_.size() - 1});
}

void FrameRecording::BeginInterface() {
    FlushOpaque();
    // A run has a single matrix, so world quads and interface quads cannot share one.
    EndRun();
    in_interface_ = true;
    steps_.push_back({Step::Kind::Interface, 0});
}

int FrameRecording::AddClip(const ScreenBox& rect) {
    // Scissor rects are whole pixels, rounded outwards; quads are clipped as the scissor will clip them.
    ScreenBox whole{glm::floor(rect.min), glm::ceil(rect.max)};
    // A reversed rect becomes one of zero size, which hides its quads.
    whole.max = glm::max(whole.max, whole.min);
    // Repeating the latest clip returns the same index, so its quads have equal states and can
    // share a batch. Earlier clips are not searched.
    if (!clips_.empty() && clips_.back().min == whole.min && clips_.back().max == whole.max) {
        return static_cast<int>(clips_.size()) - 1;
    }
    clips_.push_back(whole);
    return static_cast<int>(clips_.size()) - 1;
}

// The step is added when the run closes, which is why opaque meshes flushed just before are drawn
// under its quads. With no open run it does nothing.
void FrameRecording::EndRun() {
    if (in_run_) {
        runs_.back().batch_count = used_batches_ - runs_.back().first_batch;
        steps_.push_back({Step::Kind::Quads, runs_.size() - 1});
        in_run_ = false;
    }
}

// The reference holds only until the next call, which may grow batches_ and move its elements.
FrameRecording::Batch& FrameRecording::NewBatch(const QuadState& state) {
    if (used_batches_ == batches_.size()) {
        batches_.emplace_back();
    }
    Batch& batch = batches_[used_batches_++];
    batch.state = state;
    batch.vertices.clear();
    batch.boxes.clear();
    batch.bounds = ScreenBox{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    return batch;
}

void FrameRecording::AddQuad(const QuadState& state, const QuadVertex (&corners)[4], uint64_t content) {
    // Without a camera there is no matrix to project a world quad with.
    if (!in_interface_ && cameras_.empty()) {
        return;
    }
    glm::vec2 screen[4];
    ScreenBox box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    const glm::mat4* world = in_interface_ ? nullptr : &cameras_.back().view_proj;
    for (int i = 0; i < 4; ++i) {
        screen[i] = world != nullptr ? ToScreen(*world, corners[i].position) : glm::vec2(corners[i].position);
        box.min = glm::min(box.min, screen[i]);
        box.max = glm::max(box.max, screen[i]);
    }
    // The visible part alone counts from here on: for dropping the quad, for damage, for covered
    // pixels and for overlap between batches.
    box = box.Intersect(Scissor());
    if (state.clip >= 0) {
        box = box.Intersect(clips_[static_cast<size_t>(state.clip)]);
    }
    if (box.Empty()) {
        return;  // nothing of it shows
    }
    // Opened only after the quad has proved visible, so a run holds at least one batch.
    if (!in_run_) {
        Run run;
        run.world = !in_interface_;
        // Bottom is the drawable's height and top is 0, which makes y run downwards in interface
        // pixels.
        run.mvp = in_interface_ ? glm::ortho(0.0F, static_cast<float>(drawable_.x),
                                             static_cast<float>(drawable_.y), 0.0F, -1.0F, 1.0F)
                                : cameras_.back().view_proj;
        run.first_batch = used_batches_;
        runs_.push_back(run);
        in_run_ = true;
    }
    ByteHash& hash = fingerprint_.GroupHash();
    hash.Value(state);
    hash.Value(content);
    if (state.clip >= 0) {
        hash.Value(clips_[static_cast<size_t>(state.clip)]);  // a clip that moves changes what shows
    }
    // Positions go in as points and not into the hash, so a quad that only shifts reads as
    // movement.
    for (int i = 0; i < 4; ++i) {
        hash.Value(corners[i].uv);
        hash.Value(corners[i].color);
        fingerprint_.AddPoint(screen[i]);
    }
    fingerprint_.AddBox(box);
    ++quad_count_;
    quad_pixels_ += static_cast<double>((box.max.x - box.min.x) * (box.max.y - box.min.y));
    // The latest batch of this state, unless a later batch has something under this quad.
    Batch* target = nullptr;
    const size_t first = runs_.back().first_batch;
    // Walks back from the newest batch, at most kLookBack of them and not past the run's start.
    // With batches A then B, a quad of A's state joins A if no quad in B overlaps it; otherwise it
    // starts a third batch, so that it still lands on top of B's.
    for (size_t i = used_batches_, searched = 0; i > first && searched < kLookBack; --i, ++searched) {
        Batch& batch = batches_[i - 1];
        // Tested before overlap, since a quad appended to its own batch is drawn after those
        // already there.
        if (batch.state == state) {
            target = &batch;
            break;
        }
        // The batch's bounds rule out most distant quads cheaply before its boxes are tried one by
        // one.
        if (batch.bounds.Overlaps(box) && std::any_of(batch.boxes.begin(), batch.boxes.end(),
                                                      [&](const ScreenBox& b) { return b.Overlaps(box); })) {
            break;
        }
    }
    if (target == nullptr) {
        target = &NewBatch(state);
    }
    // The corners are stored as given, in world units or pixels; the run's matrix projects them
    // when drawn.
    target->vertices.insert(target->vertices.end(), corners, corners + 4);
    target->boxes.push_back(box);
    target->bounds.min = glm::min(target->bounds.min, box.min);
    target->bounds.max = glm::max(target->bounds.max, box.max);
}

// The steps and batches are left intact, so another call without new recording draws the same
// frame again.
SubmitStats FrameRecording::Submit(StreamBuffers& buffers, ShaderPrograms& programs, const ScreenBox* part) {
    FlushOpaque();
    EndRun();
    SubmitStats stats;
    upload_.clear();
    size_t quads = 0;
    for (size_t b = 0; b < used_batches_; ++b) {
        // Counted in quads across the whole stream: batches of 3 and 5 quads start at 0 and 3, so
        // the second reads its indices from 3 * 6 * 4 = byte 72.
        batches_[b].first_quad = quads;
        quads += batches_[b].vertices.size() / 4;
        Append(upload_, batches_[b].vertices);
    }
    const size_t instance_offset = upload_.size();
    Append(upload_, instances_);
    buffers.EnsureQuads(quads);
    buffers.Upload(upload_);

    GlApi& gl = Gl();
    const CameraView* camera = nullptr;
    // Everything is drawn inside `part` when one is given.
    const auto limit = [part](const ScreenBox& box) { return part != nullptr ? box.Intersect(*part) : box; };
    // Sets up the interface, and resets the state once the steps are done. Quads are layered by
    // order alone here, so the depth test is off.
    const auto full_viewport = [&] {
        gl.Viewport(0, 0, drawable_.x, drawable_.y);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        if (part != nullptr) {
            gl.Enable(GL_SCISSOR_TEST);
            ScissorTo(*part, drawable_.y);
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        gl.Enable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
    };
    for (const Step& step : steps_) {
        switch (step.kind) {
            case Step::Kind::Camera: {
                camera = &cameras_[step.index];
                const glm::ivec4 v = camera->viewport;
                gl.Viewport(v.x, v.y, v.z, v.w);
                // glClear ignores the viewport but obeys the scissor, which keeps the clear inside
                // this camera's area and `part`.
                gl.Enable(GL_SCISSOR_TEST);
                ScissorTo(limit(ViewportBox(*camera)), drawable_.y);
                // Depth clears obey the depth mask, and earlier quads or transparent meshes may
                // have left it off.
                gl.DepthMask(GL_TRUE);
                if (camera->clear == platform::Camera::Clear::SolidColor) {
                    const glm::vec4 bg = camera->background;
                    gl.ClearColor(bg.r, bg.g, bg.b, bg.a);
                    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                } else if (camera->clear == platform::Camera::Clear::DepthOnly) {
                    gl.Clear(GL_DEPTH_BUFFER_BIT);
                }
                gl.Enable(GL_DEPTH_TEST);
                // Lets a surface at exactly the depth already stored be drawn over it, which GL's
                // default GL_LESS would refuse.
                gl.DepthFunc(GL_LEQUAL);
                break;
            }
            case Step::Kind::Meshes: {
                const MeshGroup& group = groups_[step.index];
                const ShaderProgram* program = programs.Get(group.key.program);
                // A group is skipped, and not counted, when its program is not available or no
                // camera is active, as after the interface step.
                if (program == nullptr || camera == nullptr) {
                    break;
                }
                if (group.transparent) {
                    gl.Enable(GL_BLEND);
                    // Depth is still tested but not written, so a transparent mesh is hidden by
                    // nearer opaque ones yet hides nothing drawn later.
                    gl.DepthMask(GL_FALSE);
                    SetBlend(Blend::Alpha);
                } else {
                    gl.Disable(GL_BLEND);
                    gl.DepthMask(GL_TRUE);
                }
                if (group.key.cull == 0) {
                    gl.Disable(GL_CULL_FACE);
                } else {
                    gl.Enable(GL_CULL_FACE);
                    gl.CullFace(GL_BACK);
                    // Mirroring a model reverses the winding of its triangles, so its front faces
                    // are the clockwise ones.
                    gl.FrontFace(group.key.cull == 2 ? GL_CW : GL_CCW);
                }
                gl.UseProgram(program->id);
                gl.UniformMatrix4fv(program->view_proj, 1, GL_FALSE, glm::value_ptr(camera->view_proj));
                gl.Uniform3f(program->light_dir, camera->light_dir.x, camera->light_dir.y,
                             camera->light_dir.z);
                gl.Uniform3f(program->light_color, camera->light_color.r, camera->light_color.g,
                             camera->light_color.b);
                gl.Uniform1f(program->ambient, camera->ambient);
                gl.Uniform3f(program->view_dir, camera->view_dir.x, camera->view_dir.y, camera->view_dir.z);
                const int units = group.key.program == ProgramKind::Planet ? 4 : 1;
                if (group.key.program == ProgramKind::Planet) {
                    gl.Uniform1f(program->has_trees, group.key.has_trees);
                    gl.Uniform3f(program->rim_color, group.key.rim.r, group.key.rim.g, group.key.rim.b);
                }
                // Counts down so that unit 0 is the active one when the loop ends.
                for (int unit = units - 1; unit >= 0; --unit) {
                    gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    gl.BindTexture(GL_TEXTURE_2D, group.key.textures[unit]);
                }
                gl.BindVertexArray(group.key.mesh->vao);
                // The pointers set next are stored in the bound vertex array and refer to the
                // buffer bound at that moment, so both bindings have to come first.
                gl.BindBuffer(GL_ARRAY_BUFFER, buffers.Buffer());
                // Moving the pointers to the group's first instance does the work of a base
                // instance: the draw itself counts its instances from zero.
                PointInstances(instance_offset + group.first_instance * sizeof(MeshInstance));
                gl.DrawElementsInstanced(GL_TRIANGLES, group.key.mesh->index_count, GL_UNSIGNED_INT, nullptr,
                                         static_cast<GLsizei>(group.count));
                gl.BindVertexArray(0);
                if (group.transparent) {
                    gl.Disable(GL_CULL_FACE);
                }
                ++stats.mesh_draws;
                break;
            }
            case Step::Kind::Quads: {
                const Run& run = runs_[step.index];
                const ShaderProgram* program = programs.Get(ProgramKind::Sprite);
                if (program == nullptr || run.batch_count == 0) {
                    break;
                }
                gl.Enable(GL_BLEND);
                // World quads are tested against the meshes' depth but leave none of their own, so
                // quads at similar depths do not cut into each other.
                gl.DepthMask(GL_FALSE);
                gl.Disable(GL_CULL_FACE);
                gl.UseProgram(program->id);
                gl.UniformMatrix4fv(program->mvp, 1, GL_FALSE, glm::value_ptr(run.mvp));
                gl.ActiveTexture(GL_TEXTURE0);
                gl.BindVertexArray(buffers.QuadArray());
                for (size_t b = run.first_batch; b < run.first_batch + run.batch_count; ++b) {
                    const Batch& batch = batches_[b];
                    gl.BindTexture(GL_TEXTURE_2D, batch.state.texture);
                    SetBlend(batch.state.blend);
                    // A world run keeps the scissor its camera set. In the interface each batch
                    // sets its own, because the batch before may have left a different clip.
                    if (!run.world) {
                        if (batch.state.clip >= 0) {
                            gl.Enable(GL_SCISSOR_TEST);
                            ScissorTo(limit(clips_[static_cast<size_t>(batch.state.clip)]), drawable_.y);
                        } else if (part != nullptr) {
                            gl.Enable(GL_SCISSOR_TEST);
                            ScissorTo(*part, drawable_.y);
                        } else {
                            gl.Disable(GL_SCISSOR_TEST);
                        }
                    }
                    const size_t count = batch.vertices.size() / 4;
                    // Four vertices make two triangles, so each quad takes six indices.
                    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                                    BufferOffset(batch.first_quad * 6 * sizeof(uint32_t)));
                    ++stats.quad_draws;
                }
                gl.BindVertexArray(0);
                if (run.world) {
                    gl.DepthMask(GL_TRUE);
                }
                break;
            }
            case Step::Kind::Interface:
                // Meshes recorded after this are skipped until another camera step.
                camera = nullptr;
                full_viewport();
                break;
        }
    }
    full_viewport();
    // With `part` given, full_viewport has just turned the scissor on; it must not go on limiting
    // what is drawn after this frame.
    gl.Disable(GL_SCISSOR_TEST);
    stats.draw_calls = stats.quad_draws + stats.mesh_draws;
    return stats;
}

}  // namespace engine
