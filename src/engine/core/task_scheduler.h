// The main-thread scheduler of frame tasks: files each suspended task by what it waits for.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/tasks.h"

namespace engine {

// The frame loop calls, each frame and in this order: BeginFrame (after the clock advanced),
// RunAfterFixedStep after every fixed step, RunFrameTasks after Update (NextFrame, timed waits, WaitUntil),
// RunEndOfFrame after LateUpdate and drawing, ReapOrphans after destroyed objects were flushed, and
// StopUnowned (with ReapOrphans) when a scene is unloaded, after its objects are gone.
//
// Waits filed in frame N: NextFrame, WaitSeconds, WaitRealSeconds and WaitUntil are first looked at in
// frame N+1 (timed waits resume in the first such frame at or past their deadline); EndOfFrame resumes
// at the end of frame N (of N+1 when filed by an end-of-frame task or later); AfterFixedStep after the
// next fixed step, so a frame without fixed steps resumes none. A task waiting for another task resumes in
// the task phase in which that one ends, or in the next task phase when it ends outside one.
// Tasks of one phase resume in the order they were filed.
class FrameTaskScheduler final : public platform::TaskScheduler {
  public:
    FrameTaskScheduler(const platform::Clock& clock, platform::Log& log);
    ~FrameTaskScheduler() override;
    FrameTaskScheduler(const FrameTaskScheduler&) = delete;
    FrameTaskScheduler& operator=(const FrameTaskScheduler&) = delete;

    platform::TaskHandle Start(platform::Task task, const platform::Node* owner = nullptr) override;
    void Stop(platform::TaskHandle handle) override;
    bool IsRunning(platform::TaskHandle handle) const override;

    void BeginFrame() { ++frame_; }
    void RunAfterFixedStep();
    void RunFrameTasks();
    void RunEndOfFrame();
    // Tasks whose owner node is gone die now.
    void ReapOrphans();
    // Tasks without an owner die (the scene is being unloaded).
    void StopUnowned();
    // Every task dies.
    void StopAll();

    size_t RunningCount() const { return entries_.size(); }
    // What a running task waits for (None while it runs or when it is not running); for tests and tools.
    platform::WaitKind WaitingFor(platform::TaskHandle handle) const;

  private:
    struct Entry {
        std::coroutine_handle<platform::TaskPromise> frame;
        bool has_owner = false;
        std::weak_ptr<void> owner;  // expires when the owner node is destroyed
        bool executing = false;     // on the call stack: destroyed only once it suspends again
        bool stop_requested = false;
        platform::WaitKind kind = platform::WaitKind::None;
        uint64_t filed_frame = 0;     // frame_ when the wait began
        double deadline_seconds = 0;  // GameSeconds: game time; RealSeconds: real time
        std::function<bool()> condition;
        uint64_t awaited = 0;           // Task / Subtask: the id waited for
        std::vector<uint64_t> joiners;  // ids that may be waiting for this task
    };
    enum class Filed { Waiting, ResumeNow, Ended };

    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    uint64_t Add(std::coroutine_handle<platform::TaskPromise> frame, bool has_owner,
                 std::weak_ptr<void> owner);
    // Runs the task until it waits again (or ends); then files it.
    void Resume(uint64_t id);
    Filed File(uint64_t id);
    // Ends the task now (or at its next wait when it is executing) and readies the tasks joined to it.
    void Kill(uint64_t id);
    void ResumeQueue(std::vector<uint64_t>& queue, platform::WaitKind kind);
    bool FrameWaitIsOver(uint64_t id);
    void DrainReady();
    static bool OwnerGone(const Entry& entry) { return entry.has_owner && entry.owner.expired(); }

    const platform::Clock& clock_;
    platform::Log& log_;
    std::unordered_map<uint64_t, Entry> entries_;  // by id; whole-set operations sort ids into start order
    uint64_t next_id_ = 1;
    uint64_t frame_ = 0;  // frames begun
    std::vector<uint64_t> fixed_queue_;
    std::vector<uint64_t> frame_queue_;
    std::vector<uint64_t> end_queue_;
    std::vector<uint64_t> ready_queue_;  // joiners whose task ended
};

}  // namespace engine
