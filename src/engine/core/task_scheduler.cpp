// Frame task scheduler: resuming tasks at their wait points and ending them with their owners.
#include "engine/core/task_scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "platform/scene.h"

namespace engine {

using platform::WaitKind;

namespace {

// Sums of 1/60 s frames drift by a few ulps; a deadline reached "exactly now" must not slip a frame.
constexpr double kTimeEpsilonSeconds = 1e-9;

bool IsFrameWait(WaitKind kind) {
    return kind == WaitKind::NextFrame || kind == WaitKind::GameSeconds || kind == WaitKind::RealSeconds ||
           kind == WaitKind::Until;
}

// Tasks in these waits sit in no phase queue; they go on through ready_queue_ once Kill has
// removed the entry they await.
bool IsJoin(WaitKind kind) {
    return kind == WaitKind::Task || kind == WaitKind::Subtask;
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// A NaN deadline would compare false against any time and leave the task waiting for ever, so NaN
// counts as 0. Infinity passes through, and positive infinity never falls due.
double Finite(double seconds) {
    return std::isnan(seconds) ? 0.0 : seconds;
}

}  // namespace

FrameTaskScheduler::FrameTaskScheduler(const platform::Clock& clock, platform::Log& log)
    : clock_(clock), log_(log) {}

FrameTaskScheduler::~FrameTaskScheduler() {
    StopAll();
}

platform::TaskHandle FrameTaskScheduler::Start(platform::Task task, const platform::Node* owner) {
    // Release takes the coroutine frame over from the Task. From here on it must either be
    // destroyed, as for a dead owner below, or be held by an entry, whose Kill destroys it.
    const std::coroutine_handle<platform::TaskPromise> frame = task.Release();
    if (!frame) {
        return {};
    }
    std::weak_ptr<void> token;
    if (owner != nullptr) {
        token = owner->LifeToken();
        if (token.expired()) {
            frame.destroy();
            return {};
        }
    }
    // The owner flag is stored apart from the token because an empty weak_ptr reads as expired
    // too; the token alone could not tell an unowned task from an orphan.
    const uint64_t id = Add(frame, owner != nullptr, std::move(token));
    // The task runs inside this call up to its first lasting wait. It may have ended before the
    // handle is returned; ids are handed out in rising order, so IsRunning then simply finds no
    // entry.
    Resume(id);
    return {id};
}

void FrameTaskScheduler::Stop(platform::TaskHandle handle) {
    Kill(handle.id);
}

bool FrameTaskScheduler::IsRunning(platform::TaskHandle handle) const {
    const Entry* entry = Find(handle.id);
    return entry != nullptr && !entry->stop_requested;
}

platform::WaitKind FrameTaskScheduler::WaitingFor(platform::TaskHandle handle) const {
    const Entry* entry = Find(handle.id);
    return entry == nullptr ? WaitKind::None : entry->kind;
}

void FrameTaskScheduler::RunAfterFixedStep() {
    ResumeQueue(fixed_queue_, WaitKind::AfterFixedStep);
}

void FrameTaskScheduler::RunEndOfFrame() {
    ResumeQueue(end_queue_, WaitKind::EndOfFrame);
}

void FrameTaskScheduler::RunFrameTasks() {
    std::vector<uint64_t> batch;
    batch.swap(frame_queue_);
    std::vector<uint64_t> still_waiting;
    for (const uint64_t id : batch) {
        const Entry* entry = Find(id);
        if (entry == nullptr || !IsFrameWait(entry->kind) || entry->executing) {
            continue;
        }
        // A task filed this frame waits at least until the next one.
        if (entry->filed_frame < frame_) {
            // Tested ahead of the wait itself, so that a condition is not called once the owner is
            // gone.
            if (OwnerGone(*entry)) {
                Kill(id);
                continue;
            }
            if (FrameWaitIsOver(id)) {
                Resume(id);
                continue;
            }
        }
        // A waiting condition may have stopped its own task.
        if (Find(id) != nullptr) {
            still_waiting.push_back(id);
        }
    }
    // Tasks filed during this phase wait behind the older ones.
    still_waiting.insert(still_waiting.end(), frame_queue_.begin(), frame_queue_.end());
    frame_queue_ = std::move(still_waiting);
    DrainReady();
}

void FrameTaskScheduler::ReapOrphans() {
    std::vector<uint64_t> orphans;
    for (const auto& [id, entry] : entries_) {
        // Ids are only collected here and killed after the loop, because Kill erases from entries_
        // and may run destructors that start tasks, which would disturb the iteration.
        if (OwnerGone(entry) && !entry.executing) {
            orphans.push_back(id);
        }
    }
    std::sort(orphans.begin(), orphans.end());
    for (const uint64_t id : orphans) {
        Kill(id);
    }
}

void FrameTaskScheduler::StopUnowned() {
    std::vector<uint64_t> unowned;
    for (const auto& [id, entry] : entries_) {
        if (!entry.has_owner) {
            unowned.push_back(id);
        }
    }
    std::sort(unowned.begin(), unowned.end());
    for (const uint64_t id : unowned) {
        Kill(id);
    }
}

void FrameTaskScheduler::StopAll() {
    // Destructors of a task's locals may start new tasks; stop those too, but never one on the call stack.
    for (;;) {
        std::vector<uint64_t> idle;
        for (const auto& [id, entry] : entries_) {
            // Leaving out executing entries is what lets the loop end: Kill only marks them and
            // they stay in entries_, so counting them as idle would repeat for ever.
            if (!entry.executing && !entry.stop_requested) {
                idle.push_back(id);
            }
        }
        if (idle.empty()) {
            break;
        }
        std::sort(idle.begin(), idle.end());
        for (const uint64_t id : idle) {
            Kill(id);
        }
    }
    for (auto& [id, entry] : entries_) {
        entry.stop_requested = true;
    }
}

FrameTaskScheduler::Entry* FrameTaskScheduler::Find(uint64_t id) {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

const FrameTaskScheduler::Entry* FrameTaskScheduler::Find(uint64_t id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

uint64_t FrameTaskScheduler::Add(std::coroutine_handle<platform::TaskPromise> frame, bool has_owner,
                                 std::weak_ptr<void> owner) {
    const uint64_t id = next_id_++;
    Entry& entry = entries_[id];
    entry.frame = frame;
    entry.has_owner = has_owner;
    entry.owner = std::move(owner);
    return id;
}

// Loops instead of recursing: as long as File answers ResumeNow, as for a join on a task that has
// already ended, the coroutine goes on within the same call. The entry is looked up anew each
// round.
void FrameTaskScheduler::Resume(uint64_t id) {
    for (;;) {
        Entry* entry = Find(id);
        if (entry == nullptr) {
            return;
        }
        if (OwnerGone(*entry)) {
            Kill(id);
            return;
        }
        entry->kind = WaitKind::None;
        entry->condition = nullptr;
        entry->awaited = 0;
        // While this is set, Kill only marks the entry, since destroying a coroutine that is not
        // suspended is undefined behaviour.
        entry->executing = true;
        entry->frame.resume();
        // Still present: an executing entry is never erased.
        Find(id)->executing = false;
        if (File(id) != Filed::ResumeNow) {
            return;
        }
    }
}

// Decides what follows after the coroutine has handed control back: a requested stop wins, then a
// finished body, then the new wait. Waiting means that a queue or a joiner list now holds the id,
// ResumeNow that Resume must carry on, and Ended that the entry is gone.
FrameTaskScheduler::Filed FrameTaskScheduler::File(uint64_t id) {
    Entry& entry = *Find(id);
    platform::TaskPromise& promise = entry.frame.promise();
    if (entry.stop_requested) {
        Kill(id);
        return Filed::Ended;
    }
    if (entry.frame.done()) {
        if (const std::exception_ptr error = promise.TakeException()) {
            log_.Write(platform::LogLevel::Error, "A frame task failed: " + Describe(error));
        }
        Kill(id);
        return Filed::Ended;
    }
    platform::Wait wait = promise.TakeWait();
    entry.kind = wait.kind;
    // RunFrameTasks compares this stamp with frame_: a wait filed while frame_ is 7 is first
    // tested once frame_ has reached 8.
    entry.filed_frame = frame_;
    switch (wait.kind) {
        case WaitKind::NextFrame:
            frame_queue_.push_back(id);
            return Filed::Waiting;
        case WaitKind::GameSeconds:
            entry.deadline_seconds = clock_.Time() + Finite(wait.seconds);
            frame_queue_.push_back(id);
            return Filed::Waiting;
        case WaitKind::RealSeconds:
            entry.deadline_seconds = clock_.RealTimeSinceStartup() + Finite(wait.seconds);
            frame_queue_.push_back(id);
            return Filed::Waiting;
        case WaitKind::Until:
            if (!wait.condition) {
                log_.Write(platform::LogLevel::Error, "A frame task waited until an empty condition");
                Kill(id);
                return Filed::Ended;
            }
            entry.condition = std::move(wait.condition);
            frame_queue_.push_back(id);
            return Filed::Waiting;
        case WaitKind::EndOfFrame:
            end_queue_.push_back(id);
            return Filed::Waiting;
        case WaitKind::AfterFixedStep:
            fixed_queue_.push_back(id);
            return Filed::Waiting;
        case WaitKind::Task: {
            Entry* target = Find(wait.task.id);
            // A target that has ended or is marked to stop counts as finished. A task that joins
            // itself also goes on at once, as it could otherwise never wake.
            if (target == nullptr || target->stop_requested || wait.task.id == id) {
                return Filed::ResumeNow;
            }
            entry.awaited = wait.task.id;
            target->joiners.push_back(id);
            return Filed::Waiting;
        }
        case WaitKind::Subtask: {
            // The child shares the parent's owner, so both become orphans together. Its id goes
            // into awaited before it runs, so that a Kill of the parent in the meantime reaches
            // the child too.
            const uint64_t child = Add(wait.subtask, entry.has_owner, entry.owner);
            entry.awaited = child;
            Resume(child);
            // The child may have ended at once, or stopped this task.
            Entry* parent = Find(id);
            if (parent == nullptr) {
                return Filed::Ended;
            }
            Entry* running_child = Find(child);
            if (running_child == nullptr) {
                // The child ended inside Resume, before this task was among its joiners. Kill
                // could not queue this task then, so it must go on directly.
                return Filed::ResumeNow;
            }
            running_child->joiners.push_back(id);
            return Filed::Waiting;
        }
        case WaitKind::None:
            break;
    }
    log_.Write(platform::LogLevel::Error, "A frame task suspended without a wait");
    Kill(id);
    return Filed::Ended;
}

// An unknown id is ignored, so stopping a task twice does no harm. The order matters: what is
// still needed is copied out, the entry erased, joiners queued and a subtask stopped, so the
// bookkeeping is complete when the frame's destructors run.
void FrameTaskScheduler::Kill(uint64_t id) {
    const auto it = entries_.find(id);
    if (it == entries_.end()) {
        return;
    }
    Entry& entry = it->second;
    if (entry.executing) {
        entry.stop_requested = true;
        return;
    }
    // Only a subtask ends with its parent; a task awaited through WaitKind::Task runs on. Here 0
    // means no child.
    const uint64_t child = entry.kind == WaitKind::Subtask ? entry.awaited : 0;
    const std::vector<uint64_t> joiners = std::move(entry.joiners);
    const std::coroutine_handle<platform::TaskPromise> frame = entry.frame;
    entries_.erase(it);
    for (const uint64_t joiner_id : joiners) {
        const Entry* joiner = Find(joiner_id);
        if (joiner != nullptr && IsJoin(joiner->kind) && joiner->awaited == id) {
            ready_queue_.push_back(joiner_id);
        }
    }
    if (child != 0) {
        // Works down a chain of nested subtasks. This task may be among the child's joiners, but
        // its entry is already erased, so it is not queued again.
        Kill(child);
    }
    // Last: the destructors of the task's locals may start or stop tasks.
    frame.destroy();
}

void FrameTaskScheduler::ResumeQueue(std::vector<uint64_t>& queue, WaitKind kind) {
    std::vector<uint64_t> batch;
    // Emptying the queue first puts a task that waits for the same point again into the next pass.
    // Otherwise a task looping on EndOfFrame could keep this loop running for ever.
    batch.swap(queue);
    for (const uint64_t id : batch) {
        const Entry* entry = Find(id);
        if (entry != nullptr && entry->kind == kind && !entry->executing) {
            Resume(id);
        }
    }
    DrainReady();
}

// Needs an id that has an entry. False means either that the wait goes on or that the task was
// killed here, which is why RunFrameTasks looks the id up again afterwards.
bool FrameTaskScheduler::FrameWaitIsOver(uint64_t id) {
    Entry* entry = Find(id);
    switch (entry->kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return clock_.Time() + kTimeEpsilonSeconds >= entry->deadline_seconds;
        case WaitKind::RealSeconds:
            return clock_.RealTimeSinceStartup() + kTimeEpsilonSeconds >= entry->deadline_seconds;
        case WaitKind::Until:
            break;
        default:
            return false;
    }
    // The condition is game code: it may start or stop tasks, this one included (then it ends here).
    entry->executing = true;
    bool met = false;
    bool failed = false;
    try {
        met = entry->condition();
    } catch (...) {
        log_.Write(platform::LogLevel::Error,
                   "A frame task's wait condition failed: " + Describe(std::current_exception()));
        failed = true;
    }
    entry = Find(id);
    entry->executing = false;
    if (failed || entry->stop_requested) {
        Kill(id);
        return false;
    }
    return met;
}

void FrameTaskScheduler::DrainReady() {
    while (!ready_queue_.empty()) {
        // A resumed task may end and wake its own joiners, so batches are taken until none is
        // left. If C joins B and B joins A, the end of A wakes B in one batch and, once B
        // finishes, C in the next.
        std::vector<uint64_t> batch;
        batch.swap(ready_queue_);
        for (const uint64_t id : batch) {
            const Entry* entry = Find(id);
            if (entry != nullptr && IsJoin(entry->kind) && !entry->executing) {
                Resume(id);
            }
        }
    }
}

}  // namespace engine
