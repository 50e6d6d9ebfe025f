// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

// Memory the system can still give this process without swapping: the
// kernel's MemAvailable, or the physical memory when that is unknown.
uint64_t AvailableMemoryBytes();

// Pages of its own, made with one call: a zeroed vector faults them in one
// by one, a trap each, which on these virtual machines costs more than
// filling the page. For buffers of hundreds of kilobytes and more.
class PageBuffer {
public:
    PageBuffer() = default;
    explicit PageBuffer(size_t bytes);
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    ~PageBuffer();

    uint8_t* data() const { return data_; }
    size_t size() const { return bytes_; }

private:
    uint8_t* data_ = nullptr;
    size_t bytes_ = 0;
};

} // namespace orv
