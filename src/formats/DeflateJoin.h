// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

// libdeflate packs a whole buffer into one raw deflate stream whose last
// block is marked final. Pieces packed apart (on several threads) join into
// one stream when every piece but the last is rewritten to end as zlib's
// sync flush ends its output: the final mark cleared, then an empty stored
// block that brings the stream to a byte boundary. The blocks are walked to
// find the last one, without inflating the data. False (and the stream
// untouched) when it is not a complete deflate stream.
bool EndWithSyncFlush(std::vector<uint8_t>& stream);

// The same in place, for a buffer with room for kSyncFlushRoom bytes more
// than the stream's `size`: the stream's new size, or 0 (and the stream
// untouched) when it is not a complete deflate stream.
constexpr size_t kSyncFlushRoom = 5;
size_t EndWithSyncFlush(uint8_t* stream, size_t size);

} // namespace orv
