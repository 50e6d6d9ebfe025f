// SPDX-License-Identifier: MIT
#include "editing/EffectsCommon.h"
#include "base/Messages.h"

#include "base/Error.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include <immintrin.h>
#include <pthread.h>

namespace orv {

namespace {

uint32_t gRandomSeed = 0;

size_t gSecondThreadMinimum = kSecondThreadMinimum;

using Jump = RandomJump;

Jump Then(Jump first, Jump second) { return {second.mul * first.mul, second.mul * first.add + second.add}; }

Jump Steps(uint64_t k) { return RandomJump::Steps(k); }

// Independent lanes, each kLanes draws ahead of the one before, so the
// draws of a row are made side by side.
constexpr int kLanes = 32;

ORV_PIXEL_LOOP void DrawLanes(uint32_t* __restrict state, uint32_t* __restrict out, size_t blocks, uint32_t n,
                              Jump step)
{
    for (size_t m = 0; m < blocks; ++m) {
        uint32_t* o = out + size_t(kLanes) * m;
        for (int j = 0; j < kLanes; ++j) {
            o[j] = uint32_t((uint64_t(state[j]) * n) >> 32);
            state[j] = state[j] * step.mul + step.add;
        }
    }
}

} // namespace

RandomJump RandomJump::Steps(uint64_t k)
{
    Jump result, base{kRandomFactor, 1};
    for (; k; k >>= 1) {
        if (k & 1)
            result = Then(result, base);
        base = Then(base, base);
    }
    return result;
}

uint32_t RandomBelowMany(uint32_t start, uint32_t n, uint32_t* out, size_t count)
{
    const size_t blocks = count / kLanes;
    if (blocks > 0) {
        uint32_t state[kLanes];
        state[0] = Steps(1)(start);
        for (int j = 1; j < kLanes; ++j)
            state[j] = state[j - 1] * kRandomFactor + 1;
        DrawLanes(state, out, blocks, n, Steps(kLanes));
    }
    uint32_t s = Steps(blocks * kLanes)(start);
    for (size_t i = blocks * kLanes; i < count; ++i) {
        s = s * kRandomFactor + 1;
        out[i] = uint32_t((uint64_t(s) * n) >> 32);
    }
    return s;
}

void RandomBelowMany(uint32_t n, uint32_t* out, size_t count) { gRandomSeed = RandomBelowMany(gRandomSeed, n, out, count); }

namespace {

// One helper thread for the process, started on first use and never stopped:
// between jobs it sleeps on the state word, so exit waits for nothing and no
// thread object is destroyed under it. Jobs are handed over through the
// state word alone; the fields are written before kPosted is published and
// read only by the side that moved the state to kRunning.
class RowHelper
{
public:
    // Null when no thread could be started.
    static RowHelper* Get();
    bool Share(int height, int piece, RowsCall call, void* rows);

private:
    enum : uint32_t { kIdle, kPosted, kRunning, kDone };
    void Loop();
    void TakePieces();
    void AwaitDone();

    std::atomic<uint32_t> state_{kIdle};
    std::atomic_flag busy_;
    std::atomic<int64_t> next_{0};
    int64_t height_ = 0;
    int piece_ = 1;
    RowsCall call_ = nullptr;
    void* rows_ = nullptr;
    std::exception_ptr error_;
};

RowHelper* RowHelper::Get()
{
    static RowHelper* const helper = []() -> RowHelper* {
        auto h = std::make_unique<RowHelper>();
        try {
            std::thread thread(&RowHelper::Loop, h.get());
            pthread_setname_np(thread.native_handle(), "orv-rows");
            thread.detach();
        } catch (const std::system_error&) {
            return nullptr;
        }
        return h.release(); // lives as long as its thread, the whole process
    }();
    return helper;
}

void RowHelper::TakePieces()
{
    for (int64_t first; (first = next_.fetch_add(piece_, std::memory_order_relaxed)) < height_;)
        call_(rows_, int(first), int(std::min<int64_t>(height_, first + piece_)));
}

void RowHelper::Loop()
{
    for (;;) {
        uint32_t s = state_.load(std::memory_order_acquire);
        if (s != kPosted) {
            state_.wait(s, std::memory_order_acquire);
            continue;
        }
        // The caller may have finished every piece and withdrawn the job.
        if (!state_.compare_exchange_strong(s, kRunning, std::memory_order_acquire))
            continue;
        try {
            TakePieces();
        } catch (...) {
            error_ = std::current_exception();
            next_.store(height_, std::memory_order_relaxed);
        }
        state_.store(kDone, std::memory_order_release);
        state_.notify_one();
    }
}

// The helper is at most one piece from done, so spin briefly before
// sleeping; the bound keeps a descheduled helper from costing a core.
void RowHelper::AwaitDone()
{
    constexpr auto kSpin = std::chrono::microseconds(50);
    const auto until = std::chrono::steady_clock::now() + kSpin;
    bool spinning = true;
    for (uint32_t s; (s = state_.load(std::memory_order_acquire)) != kDone;) {
        if (spinning) {
            for (int i = 0; i < 16; ++i)
                _mm_pause();
            spinning = std::chrono::steady_clock::now() < until;
        } else {
            state_.wait(s, std::memory_order_acquire);
        }
    }
}

bool RowHelper::Share(int height, int piece, RowsCall call, void* rows)
{
    // Nested or concurrent callers run their rows alone.
    if (busy_.test_and_set(std::memory_order_acquire))
        return false;
    height_ = height;
    piece_ = piece;
    call_ = call;
    rows_ = rows;
    error_ = nullptr;
    next_.store(0, std::memory_order_relaxed);
    state_.store(kPosted, std::memory_order_release);
    state_.notify_one();
    std::exception_ptr error;
    try {
        TakePieces();
    } catch (...) {
        error = std::current_exception();
        next_.store(height_, std::memory_order_relaxed);
    }
    uint32_t posted = kPosted;
    if (!state_.compare_exchange_strong(posted, kIdle, std::memory_order_acquire))
        AwaitDone();
    if (!error)
        error = error_;
    busy_.clear(std::memory_order_release);
    if (error)
        std::rethrow_exception(error);
    return true;
}

} // namespace

bool ShareRows(int height, int piece, RowsCall call, void* rows)
{
    RowHelper* helper = RowHelper::Get();
    return helper && helper->Share(height, piece, call, rows);
}

bool UseSecondThread(size_t bytes)
{
    static const bool twoCores = std::thread::hardware_concurrency() > 1;
    return twoCores && bytes >= gSecondThreadMinimum;
}

void SetSecondThreadMinimum(size_t bytes) { gSecondThreadMinimum = bytes; }

uint32_t RandomBelow(uint32_t n)
{
    gRandomSeed = gRandomSeed * kRandomFactor + 1;
    return uint32_t((uint64_t(gRandomSeed) * n) >> 32);
}

uint32_t RandomSeed() { return gRandomSeed; }

void SetRandomSeed(uint32_t seed) { gRandomSeed = seed; }

void Require24Bit(const TBitmap& bitmap)
{
    if (bitmap.Format() != PixelFormat::pf24bit)
        throw Error(_("Effects need a 24-bit image"));
}

} // namespace orv
