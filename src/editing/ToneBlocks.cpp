// SPDX-License-Identifier: MIT
#include "editing/ToneBlocks.h"

#include "editing/EffectsCommon.h"

#include <immintrin.h>

namespace orv {

namespace {

// Compiled for AVX-512 with byte permutes; called only when the processor has them.
#define ORV_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Two 128-entry byte permutes and a blend on the top bit look up 64 bytes
// at once.
ORV_VBMI inline __m512i Lookup64(__m512i x, const __m512i t[4])
{
    const __m512i low = _mm512_permutex2var_epi8(t[0], x, t[1]);
    const __m512i high = _mm512_permutex2var_epi8(t[2], x, t[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

// Byte indices for de-interleaving 64 pixels (192 bytes in three registers)
// into one channel plane and for spreading a plane back over three bytes.
struct PlaneIndices {
    alignas(64) uint8_t fromPair[3][64];  // 3x + c within the first 128 bytes
    alignas(64) uint8_t fromThird[3][64]; // 3x + c - 128 within the last 64
    uint64_t inThird[3];                  // pixels whose byte lies in the last 64
    alignas(64) uint8_t spread[3][64];    // output byte j of chunk k is plane[(64k + j) / 3]
    PlaneIndices()
    {
        for (int c = 0; c < 3; ++c) {
            inThird[c] = 0;
            for (int x = 0; x < 64; ++x) {
                const int i = 3 * x + c;
                fromPair[c][x] = uint8_t(i & 127);
                fromThird[c][x] = uint8_t(i & 63);
                if (i >= 128)
                    inThird[c] |= uint64_t(1) << x;
            }
            for (int j = 0; j < 64; ++j)
                spread[c][j] = uint8_t((64 * c + j) / 3);
        }
    }
};

ORV_VBMI inline __m512i Plane(__m512i a, __m512i b, __m512i c, const PlaneIndices& t, int channel)
{
    const __m512i pair = _mm512_permutex2var_epi8(a, _mm512_load_si512(t.fromPair[channel]), b);
    const __m512i third = _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_load_si512(t.fromThird[channel]), c);
    return _mm512_mask_blend_epi8(t.inThird[channel], pair, third);
}

// Bytes of 32 pixels as 16-bit lanes; packing the two halves back with
// packus restores the order.
ORV_VBMI inline __m512i Half(__m512i v, int h)
{
    return h ? _mm512_unpackhi_epi8(v, _mm512_setzero_si512()) : _mm512_unpacklo_epi8(v, _mm512_setzero_si512());
}

// Means (b + g + r) div 3 of 32 pixels in 16-bit lanes (exact for sums up to 765).
ORV_VBMI inline __m512i Mean16(__m512i blue, __m512i green, __m512i red)
{
    return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_add_epi16(blue, green), red), _mm512_set1_epi16(21846));
}

ORV_VBMI inline void Planes(const uint8_t* block, const PlaneIndices& t, __m512i plane[3])
{
    const __m512i a = _mm512_loadu_si512(block), b = _mm512_loadu_si512(block + 64),
                  c = _mm512_loadu_si512(block + 128);
    for (int ch = 0; ch < 3; ++ch)
        plane[ch] = Plane(a, b, c, t, ch);
}

} // namespace

ORV_VBMI void TableRowShuffled(uint8_t* out, const uint8_t* in, size_t n, const uint8_t* table)
{
    const __m512i t[4] = {_mm512_loadu_si512(table), _mm512_loadu_si512(table + 64),
                          _mm512_loadu_si512(table + 128), _mm512_loadu_si512(table + 192)};
    size_t i = 0;
    for (; i + 64 <= n; i += 64)
        _mm512_storeu_si512(out + i, Lookup64(_mm512_loadu_si512(in + i), t));
    if (i < n) {
        const __mmask64 k = (uint64_t(1) << (n - i)) - 1;
        _mm512_mask_storeu_epi8(out + i, k, Lookup64(_mm512_maskz_loadu_epi8(k, in + i), t));
    }
}

namespace {

// Byte indices for sums over a pixel's channels (grey scale, means). Pixel
// s of each half of a block (32 pixels, bytes 0 to 95 of the first two
// registers or of the last two) goes to 16-bit lane s twice: blue and green,
// and red beside a byte weighed 0, so two multiply-adds of byte pairs and
// one add give 11b + 59g + 30r or b + g + r. A value of pixel p is then byte
// 2p of the two halves' lanes, which spread takes back to its three bytes.
struct GreyIndices {
    alignas(64) uint8_t blueGreen[2][64], red[2][64], spread[3][64];
    GreyIndices()
    {
        for (int h = 0; h < 2; ++h)
            for (int s = 0; s < 32; ++s) {
                blueGreen[h][2 * s] = uint8_t(32 * h + 3 * s);
                blueGreen[h][2 * s + 1] = uint8_t(32 * h + 3 * s + 1);
                red[h][2 * s] = red[h][2 * s + 1] = uint8_t(32 * h + 3 * s + 2);
            }
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 64; ++j)
                spread[k][j] = uint8_t(2 * ((64 * k + j) / 3));
    }
};

// wb * b + wg * g + wr * r of the 32 pixels of half h of a 64-pixel block (in[3]),
// in 16-bit lanes: blue and green by byte-pair multiply-adds, red beside a zero weight.
ORV_VBMI inline __m512i WeightedSums(const __m512i in[3], int h, const GreyIndices& t, __m512i blueGreenWeights,
                                     __m512i redWeight)
{
    const __m512i bg = _mm512_permutex2var_epi8(in[h], _mm512_load_si512(t.blueGreen[h]), in[h + 1]);
    const __m512i r = _mm512_permutex2var_epi8(in[h], _mm512_load_si512(t.red[h]), in[h + 1]);
    return _mm512_add_epi16(_mm512_maddubs_epi16(bg, blueGreenWeights), _mm512_maddubs_epi16(r, redWeight));
}

} // namespace

// Grey scale of the whole 64-pixel blocks of a row; returns the pixels done.
// With n = 30r + 59g + 11b the grey value is (n + 49) div 100 (by a multiply,
// exact to well past 25549) except at a tie, n = 100q + 50, looked up.
ORV_VBMI size_t GrayBlocks(uint8_t* p, size_t width)
{
    static const GreyIndices t;
    const uint8_t* tieBits = GrayTieBits();
    const __m512i blueGreenWeights = _mm512_set1_epi16(11 | 59 << 8), redWeight = _mm512_set1_epi16(30);
    const __m512i by100 = _mm512_set1_epi16(int16_t(41944)), hundred = _mm512_set1_epi16(100);
    const __m512i r49 = _mm512_set1_epi16(49), r50 = _mm512_set1_epi16(50), one = _mm512_set1_epi16(1);
    size_t x = 0;
    for (; x + 64 <= width; x += 64) {
        uint8_t* block = p + 3 * x;
        const __m512i in[3] = {_mm512_loadu_si512(block), _mm512_loadu_si512(block + 64),
                               _mm512_loadu_si512(block + 128)};
        __m512i grey[2];
        __mmask32 tie[2];
        for (int h = 0; h < 2; ++h) {
            const __m512i n = WeightedSums(in, h, t, blueGreenWeights, redWeight);
            grey[h] = _mm512_srli_epi16(_mm512_mulhi_epu16(_mm512_add_epi16(n, r49), by100), 6);
            tie[h] = _mm512_cmpeq_epi16_mask(n, _mm512_add_epi16(_mm512_mullo_epi16(grey[h], hundred), r50));
        }
        // At a tie the grey value is q; the ones that round up get q + 1.
        uint64_t up = 0;
        for (uint64_t m = uint64_t(tie[1]) << 32 | tie[0]; m; m &= m - 1) {
            const int i = __builtin_ctzll(m);
            const uint8_t* px = block + 3 * i;
            up |= uint64_t(GrayTieRoundsUp(tieBits, px[2], px[1], px[0])) << i;
        }
        grey[0] = _mm512_mask_add_epi16(grey[0], __mmask32(up), grey[0], one);
        grey[1] = _mm512_mask_add_epi16(grey[1], __mmask32(up >> 32), grey[1], one);
        for (int k = 0; k < 3; ++k)
            _mm512_storeu_si512(block + 64 * k,
                                _mm512_permutex2var_epi8(grey[0], _mm512_load_si512(t.spread[k]), grey[1]));
    }
    return x;
}

// Solorize of whole 64-pixel blocks in place; returns the pixels done.
ORV_VBMI size_t SolorizeBlocks(uint8_t* p, size_t width, int t16)
{
    static const PlaneIndices t;
    const __m512i threshold = _mm512_set1_epi16(int16_t(t16));
    const __m512i ones = _mm512_set1_epi16(0xFF);
    size_t x = 0;
    for (; x + 64 <= width; x += 64) {
        uint8_t* block = p + 3 * x;
        __m512i plane[3];
        Planes(block, t, plane);
        __m512i flip[2];
        for (int h = 0; h < 2; ++h) {
            const __m512i m = Mean16(Half(plane[0], h), Half(plane[1], h), Half(plane[2], h));
            flip[h] = _mm512_maskz_mov_epi16(_mm512_cmpgt_epi16_mask(m, threshold), ones);
        }
        const __m512i flipPixels = _mm512_packus_epi16(flip[0], flip[1]);
        for (int k = 0; k < 3; ++k) {
            const __m512i spread = _mm512_load_si512(t.spread[k]);
            const __m512i mask = _mm512_maskz_permutexvar_epi8(~__mmask64(0), spread, flipPixels);
            _mm512_storeu_si512(block + 64 * k, _mm512_xor_si512(_mm512_loadu_si512(block + 64 * k), mask));
        }
    }
    return x;
}

// Saturation of whole 64-pixel blocks in place, on the interleaved bytes:
// each pixel's mean (b + g + r) div 3 (by a multiply, exact up to 765) is
// spread over its three bytes, and v becomes m + scaled[v - m] or
// m - scaled[m - v], saturated as ClampByte (one of the two is scaled[0] = 0).
ORV_VBMI size_t SaturationBlocks(uint8_t* p, size_t width, const uint8_t* scaled)
{
    static const GreyIndices t;
    const __m512i table[4] = {_mm512_loadu_si512(scaled), _mm512_loadu_si512(scaled + 64),
                              _mm512_loadu_si512(scaled + 128), _mm512_loadu_si512(scaled + 192)};
    const __m512i pairWeights = _mm512_set1_epi16(1 | 1 << 8), firstWeight = _mm512_set1_epi16(1);
    const __m512i by3 = _mm512_set1_epi16(21846);
    size_t x = 0;
    for (; x + 64 <= width; x += 64) {
        uint8_t* block = p + 3 * x;
        const __m512i in[3] = {_mm512_loadu_si512(block), _mm512_loadu_si512(block + 64),
                               _mm512_loadu_si512(block + 128)};
        __m512i mean[2];
        for (int h = 0; h < 2; ++h) {
            mean[h] = _mm512_mulhi_epu16(WeightedSums(in, h, t, pairWeights, firstWeight), by3);
        }
        for (int k = 0; k < 3; ++k) {
            const __m512i m = _mm512_permutex2var_epi8(mean[0], _mm512_load_si512(t.spread[k]), mean[1]);
            const __m512i up = Lookup64(_mm512_subs_epu8(in[k], m), table);
            const __m512i down = Lookup64(_mm512_subs_epu8(m, in[k]), table);
            _mm512_storeu_si512(block + 64 * k, _mm512_subs_epu8(_mm512_adds_epu8(m, up), down));
        }
    }
    return x;
}

namespace {

// 64 lanes of the noise generator side by side, lane l of register k at
// draw 16k + l of each block of 64; every block moves each lane 64 draws on.
// With Packed the draws are below 256 and halves below 129, so the draws are
// gathered into bytes and both amounts taken on bytes.
template <bool Packed> struct NoiseLanes {
    __m512i state[4], mul, add, n, half, gather;

    // Each lane starts by one jump rather than along a serial chain.
    struct Starts {
        alignas(64) uint32_t mul[4][16], add[4][16];
        // Byte 16k + l: the draw's byte in the 128 bytes of register k's
        // even and odd lanes' products.
        alignas(64) uint8_t gather[64];
        Starts()
        {
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 16; ++l) {
                    const RandomJump j = RandomJump::Steps(uint64_t(16 * k + l) + 1);
                    mul[k][l] = j.mul;
                    add[k][l] = j.add;
                    gather[16 * k + l] = uint8_t((l % 2) * 64 + 8 * (l / 2) + 4);
                }
        }
    };

    ORV_VBMI NoiseLanes(uint32_t start, uint32_t below)
    {
        static const Starts starts;
        const __m512i s = _mm512_set1_epi32(int32_t(start));
        for (int k = 0; k < 4; ++k)
            state[k] = _mm512_add_epi32(_mm512_mullo_epi32(s, _mm512_load_si512(starts.mul[k])),
                                        _mm512_load_si512(starts.add[k]));
        const RandomJump step = RandomJump::Steps(64);
        mul = _mm512_set1_epi32(int32_t(step.mul));
        add = _mm512_set1_epi32(int32_t(step.add));
        n = _mm512_set1_epi32(int32_t(below));
        half = Packed ? _mm512_set1_epi8(char(below / 2)) : _mm512_set1_epi32(int32_t(below / 2));
        gather = _mm512_load_si512(starts.gather);
    }

    // State x n for register k's even and odd lanes, as 64-bit products whose
    // high halves are the draws; steps the lanes on. Masked forms with every
    // lane set: GCC 12 warns about the plain forms' undefined operand.
    ORV_VBMI void Products(int k, __m512i& even, __m512i& odd)
    {
        const __mmask8 all8 = 0xFF;
        even = _mm512_maskz_mul_epu32(all8, state[k], n);
        odd = _mm512_maskz_mul_epu32(all8, _mm512_maskz_srli_epi64(all8, state[k], 32), n);
        state[k] = _mm512_add_epi32(_mm512_mullo_epi32(state[k], mul), add);
    }

    // With Packed, the next 64 draws as bytes.
    ORV_VBMI __m512i DrawBytes()
    {
        __m512i part[4];
        for (int k = 0; k < 4; ++k) {
            __m512i even, odd;
            Products(k, even, odd);
            part[k] = _mm512_maskz_permutex2var_epi8(__mmask64(0xFFFF) << (16 * k), even, gather, odd);
        }
        return _mm512_or_si512(_mm512_ternarylogic_epi32(part[0], part[1], part[2], 0xFE), part[3]);
    }

    // The next 64 draws d as the amounts to add and to take away: v + d - half
    // clamped to a byte is subs(adds(v, up), down) with up = max(d - half, 0)
    // and down = max(half - d, 0), both saturated to bytes.
    ORV_VBMI void Next(__m512i& up, __m512i& down)
    {
        if constexpr (Packed) {
            const __m512i d = DrawBytes();
            up = _mm512_subs_epu8(d, half);
            down = _mm512_subs_epu8(half, d);
        } else {
            const __m512i zero = _mm512_setzero_si512();
            const __mmask16 all16 = 0xFFFF;
            __m128i u[4], w[4];
            for (int k = 0; k < 4; ++k) {
                __m512i even, odd;
                Products(k, even, odd);
                const __m512i d = _mm512_mask_blend_epi32(0xAAAA, _mm512_maskz_srli_epi64(0xFF, even, 32), odd);
                u[k] = _mm512_maskz_cvtusepi32_epi8(all16, _mm512_maskz_max_epi32(all16, _mm512_sub_epi32(d, half), zero));
                w[k] = _mm512_maskz_cvtusepi32_epi8(all16, _mm512_maskz_max_epi32(all16, _mm512_sub_epi32(half, d), zero));
            }
            up = Join(u);
            down = Join(w);
        }
    }

    ORV_VBMI static __m512i Join(const __m128i q[4])
    {
        __m512i r = _mm512_castsi128_si512(q[0]);
        r = _mm512_inserti32x4(r, q[1], 1);
        r = _mm512_inserti32x4(r, q[2], 2);
        return _mm512_inserti32x4(r, q[3], 3);
    }
};

template <bool Packed> ORV_VBMI size_t ColorNoise(uint8_t* p, size_t count, uint32_t start, uint32_t n)
{
    NoiseLanes<Packed> lanes(start, n);
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        __m512i up, down;
        lanes.Next(up, down);
        const __m512i v = _mm512_loadu_si512(p + i);
        _mm512_storeu_si512(p + i, _mm512_subs_epu8(_mm512_adds_epu8(v, up), down));
    }
    return i;
}

template <bool Packed> ORV_VBMI size_t MonoNoise(uint8_t* p, size_t width, uint32_t start, uint32_t n)
{
    static const PlaneIndices t;
    NoiseLanes<Packed> lanes(start, n);
    size_t x = 0;
    for (; x + 64 <= width; x += 64) {
        uint8_t* block = p + 3 * x;
        if constexpr (Packed) {
            // Spreading the draws takes half the permutes of spreading both amounts.
            const __m512i d = lanes.DrawBytes();
            for (int k = 0; k < 3; ++k) {
                const __m512i dk = _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_load_si512(t.spread[k]), d);
                const __m512i v = _mm512_loadu_si512(block + 64 * k);
                const __m512i up = _mm512_subs_epu8(dk, lanes.half), down = _mm512_subs_epu8(lanes.half, dk);
                _mm512_storeu_si512(block + 64 * k, _mm512_subs_epu8(_mm512_adds_epu8(v, up), down));
            }
            continue;
        }
        __m512i up, down;
        lanes.Next(up, down);
        for (int k = 0; k < 3; ++k) {
            const __m512i spread = _mm512_load_si512(t.spread[k]);
            const __m512i u = _mm512_maskz_permutexvar_epi8(~__mmask64(0), spread, up);
            const __m512i w = _mm512_maskz_permutexvar_epi8(~__mmask64(0), spread, down);
            const __m512i v = _mm512_loadu_si512(block + 64 * k);
            _mm512_storeu_si512(block + 64 * k, _mm512_subs_epu8(_mm512_adds_epu8(v, u), w));
        }
    }
    return x;
}

} // namespace

ORV_VBMI size_t ColorNoiseBlocks(uint8_t* p, size_t count, uint32_t& state, uint32_t n)
{
    const size_t done = n <= 256 ? ColorNoise<true>(p, count, state, n) : ColorNoise<false>(p, count, state, n);
    state = RandomJump::Steps(done)(state);
    return done;
}

ORV_VBMI size_t MonoNoiseBlocks(uint8_t* p, size_t width, uint32_t& state, uint32_t n)
{
    const size_t done = n <= 256 ? MonoNoise<true>(p, width, state, n) : MonoNoise<false>(p, width, state, n);
    state = RandomJump::Steps(done)(state);
    return done;
}

namespace {
bool gByteShufflesAllowed = true;
} // namespace

const uint8_t* GrayTieBits()
{
    struct Table {
        uint8_t bits[256 * 256 * 3 / 8] = {};
        Table()
        {
            for (unsigned r = 0; r < 256; ++r)
                for (unsigned g = 0; g < 256; ++g) {
                    // 91 is 11's inverse mod 100.
                    const unsigned b0 = 91 * (150 - (30 * r + 59 * g) % 100) % 100;
                    for (unsigned b = b0; b < 256; b += 100) {
                        const unsigned q = (30 * r + 59 * g + 11 * b) / 100;
                        if (GrayValueAtTie(r, g, b, q) != q) {
                            const unsigned i = GrayTieIndex(r, g, b);
                            bits[i / 8] |= uint8_t(1u << (i % 8));
                        }
                    }
                }
        }
    };
    static const Table table;
    return table.bits;
}

bool HaveByteShuffles()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi");
    return have && gByteShufflesAllowed;
}

void AllowByteShuffles(bool allowed) { gByteShufflesAllowed = allowed; }

} // namespace orv
