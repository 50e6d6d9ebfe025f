// SPDX-License-Identifier: MIT
#include "base/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <string>
#include <utility>

namespace orv {

// Reads /proc/meminfo as triples of key, number and unit; the number is in kB, so "MemAvailable:
// 2048 kB" gives 2097152.
uint64_t AvailableMemoryBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    while (meminfo >> key >> kb >> unit)
        if (key == "MemAvailable:")
            return kb * 1024;
    // Used when the file cannot be read or has no MemAvailable line.
    return uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
}

PageBuffer::PageBuffer(size_t bytes) : bytes_(bytes)
{
    // A zero size maps nothing: data_ stays null, so the destructor unmaps nothing.
    if (bytes == 0)
        return;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // The result is ignored; the anonymous mapping is zero-filled either way.
    madvise(p, bytes, MADV_POPULATE_WRITE); // older kernels fault in on first touch
    data_ = static_cast<uint8_t*>(p);
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0))
{
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept
{
    // The swap hands this object's old mapping to `other`, and other's destructor unmaps it.
    std::swap(data_, other.data_);
    std::swap(bytes_, other.bytes_);
    return *this;
}

PageBuffer::~PageBuffer()
{
    if (data_)
        munmap(data_, bytes_);
}

} // namespace orv
