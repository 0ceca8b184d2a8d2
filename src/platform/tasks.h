// Frame tasks: coroutines on the main thread that wait for frames, fixed steps, seconds or a condition.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Node;
class TaskPromise;

// Identifies a started task; stays valid (and reports not running) after the task ended.
struct TaskHandle {
    uint64_t id = 0;  // 0: no task

    explicit operator bool() const { return id != 0; }
    friend bool operator==(TaskHandle, TaskHandle) = default;
};

// What a suspended task waits for. The awaitables below are plain data; the task's promise records them
// and the scheduler files the task by kind.
enum class WaitKind {
    None,            // not waiting (running, finished or not yet started)
    NextFrame,       // the next frame, after Update
    EndOfFrame,      // this frame, after LateUpdate and drawing
    AfterFixedStep,  // after the next fixed physics step
    GameSeconds,     // game time (scaled) has advanced by `seconds`
    RealSeconds,     // real time has advanced by `seconds`
    Until,           // `condition` returns true, tested each frame after Update
    Task,            // the task `task` is no longer running
    Subtask,         // `subtask` (started by the scheduler with the same owner) has ended
};

// Each wait resumes at the first matching point after the co_await: NextFrame, timed waits and WaitUntil
// are first looked at in the next frame, so a task never spins within one frame.
struct NextFrame {};
struct EndOfFrame {};
struct AfterFixedStep {};
struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;  // of game time
};
struct WaitRealSeconds {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;  // of real (monotonic) time
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;  // GameSeconds / RealSeconds
    std::function<bool()> condition;
    TaskHandle task;
    std::coroutine_handle<TaskPromise> subtask;  // owned by the promise until the scheduler takes it
};

// Coroutine return type of a frame task: `platform::Task Blink() { co_await platform::NextFrame(); }`.
// A task does nothing until handed to TaskScheduler::Start. Lambda captures do not live in the coroutine
// frame: pass what a task needs as parameters (or use a member function and give its node as owner).
class Task {
  public:
    using promise_type = TaskPromise;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // For schedulers: takes the coroutine frame; the caller now destroys it.
    std::coroutine_handle<TaskPromise> Release() noexcept { return std::exchange(handle_, {}); }

  private:
    friend class TaskPromise;
    explicit Task(std::coroutine_handle<TaskPromise> handle) : handle_(handle) {}
    void Reset();

    std::coroutine_handle<TaskPromise> handle_;
};

class TaskPromise {
  public:
    TaskPromise() = default;
    TaskPromise(const TaskPromise&) = delete;
    TaskPromise& operator=(const TaskPromise&) = delete;
    ~TaskPromise() {
        if (wait_.subtask) {
            wait_.subtask.destroy();
        }
    }

    Task get_return_object() noexcept {
        return Task(std::coroutine_handle<TaskPromise>::from_promise(*this));
    }
    // The body runs only when the scheduler starts it.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // The scheduler destroys finished frames.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    // Only the waits above can be awaited inside a task.
    std::suspend_always await_transform(NextFrame) { return Record(WaitKind::NextFrame); }
    std::suspend_always await_transform(EndOfFrame) { return Record(WaitKind::EndOfFrame); }
    std::suspend_always await_transform(AfterFixedStep) { return Record(WaitKind::AfterFixedStep); }
    std::suspend_always await_transform(WaitSeconds wait) {
        wait_.seconds = wait.seconds;
        return Record(WaitKind::GameSeconds);
    }
    std::suspend_always await_transform(WaitRealSeconds wait) {
        wait_.seconds = wait.seconds;
        return Record(WaitKind::RealSeconds);
    }
    std::suspend_always await_transform(WaitUntil wait) {
        wait_.condition = std::move(wait.condition);
        return Record(WaitKind::Until);
    }
    // Waits until a task started elsewhere has ended (at once when it is not running).
    std::suspend_always await_transform(TaskHandle task) {
        wait_.task = task;
        return Record(WaitKind::Task);
    }
    // Runs another task to its end: the scheduler starts it with this task's owner; stopping this task
    // while it waits stops the subtask too.
    std::suspend_always await_transform(Task&& subtask) {
        wait_.subtask = subtask.Release();
        return Record(WaitKind::Subtask);
    }

    // For schedulers.
    const Wait& PendingWait() const { return wait_; }
    Wait TakeWait() { return std::exchange(wait_, Wait{}); }
    std::exception_ptr TakeException() { return std::exchange(exception_, nullptr); }

  private:
    std::suspend_always Record(WaitKind kind) {
        wait_.kind = kind;
        return {};
    }

    Wait wait_;
    std::exception_ptr exception_;
};

inline void Task::Reset() {
    if (handle_) {
        handle_.destroy();
        handle_ = {};
    }
}

// Runs frame tasks on the main thread (reachable as platform::Current().tasks).
// A task dies (frame destroyed, locals destructed) when stopped, when it finishes, when its owner node is
// destroyed and, without an owner, when the scene is unloaded. An exception escaping a task is logged as an
// error and ends that task only.
class TaskScheduler {
  public:
    virtual ~TaskScheduler() = default;
    // Runs the body at once up to its first wait. An invalid task, or an owner already destroyed, gives a
    // handle that is not running.
    virtual TaskHandle Start(Task task, const Node* owner = nullptr) = 0;
    // Ends the task; a task stopping itself ends at its next wait. Unknown or ended handles are ignored.
    virtual void Stop(TaskHandle handle) = 0;
    virtual bool IsRunning(TaskHandle handle) const = 0;
};

}  // namespace platform
