// Row kernels: each comes as plain C++, with SSE2 (every x86-64 processor) and with AVX2, and the
// best the processor has is picked once, at the first call.
//
// Copies and fills store whole vectors: the first one unaligned at the row's start, then aligned
// ones from the first aligned address on, and the last one unaligned so that it ends exactly at
// the row's end (the first and last may overlap the aligned ones; a copy's source never overlaps
// its destination, so the overlapping bytes are written with the same values). Rows shorter than
// a vector take overlapping scalar moves. Stores that bypass the cache are not used: the rows
// drawn are read again soon (presented, or copied on).
#include "platform/graphics/RowKernels.h"

#include <atomic>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#define BRUM_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace {

// One 5-6-5 pixel as 0x00RRGGBB.
inline std::uint32_t Expand565(std::uint32_t p) {
    const std::uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// Below one vector: two moves of the largest power of two that fits, overlapping in the middle.
inline void CopyShort(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    const auto both = [&]<class T>(T) {
        T first, last;
        std::memcpy(&first, s, sizeof(T));
        std::memcpy(&last, s + n - sizeof(T), sizeof(T));
        std::memcpy(d, &first, sizeof(T));
        std::memcpy(d + n - sizeof(T), &last, sizeof(T));
    };
    if (n >= 8) {
        both(std::uint64_t{});
    } else if (n >= 4) {
        both(std::uint32_t{});
    } else if (n >= 2) {
        both(std::uint16_t{});
    } else if (n == 1) {
        d[0] = s[0];
    }
}

// The pattern as it stands `offset` bytes into the row.
inline std::uint32_t PatternAt(std::uint32_t pattern, std::size_t offset) {
    return std::rotr(pattern, static_cast<int>(8 * (offset % 4)));
}

inline void FillShort(std::uint8_t* d, std::uint32_t pattern, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        d[i] = static_cast<std::uint8_t>(PatternAt(pattern, i));
    }
}

// --- Plain C++ ---------------------------------------------------------------------------------

void CopyPortable(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, s + i, 8);
        std::memcpy(d + i, &v, 8);
    }
    CopyShort(d + i, s + i, n - i);
}

void FillPortable(std::uint8_t* d, std::uint32_t pattern, std::size_t n) {
    const std::uint64_t v = pattern | (std::uint64_t{pattern} << 32);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(d + i, &v, 8);
    }
    FillShort(d + i, PatternAt(pattern, i), n - i);
}

void Row565To32Portable(const std::uint8_t* s, std::uint8_t* d, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t p;
        std::memcpy(&p, s + 2 * i, 2);
        const std::uint32_t v = Expand565(p);
        std::memcpy(d + 4 * i, &v, 4);
    }
}

#if BRUM_X86_KERNELS

// --- SSE2 --------------------------------------------------------------------------------------

// Bytes from `d` to the first 16-byte aligned address after it (1 to 16).
inline std::size_t ToAligned(const std::uint8_t* d, std::size_t alignment) {
    return alignment - (reinterpret_cast<std::uintptr_t>(d) & (alignment - 1));
}

void CopySse2(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n < 16) return CopyShort(d, s, n);
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    std::size_t i = ToAligned(d, 16);
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 48));
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 16), b);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 32), c);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 48), e);
    }
    for (; i + 16 <= n; i += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), last);
}

void FillSse2(std::uint8_t* d, std::uint32_t pattern, std::size_t n) {
    if (n < 16) return FillShort(d, pattern, n);
    const auto vector = [pattern](std::size_t offset) {
        return _mm_set1_epi32(static_cast<int>(PatternAt(pattern, offset)));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), vector(0));
    std::size_t i = ToAligned(d, 16);
    const __m128i v = vector(i);
    for (; i + 64 <= n; i += 64) {
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 16), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 32), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 48), v);
    }
    for (; i + 16 <= n; i += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), vector(n - 16));
}

// Eight pixels at a time: each channel is widened inside its own 16-bit lane, blue and green are
// joined into the low half of the result and red into the high half, and one interleave makes the
// 32-bit pixels. Left to itself the compiler widens to 32 bits first and does twice the work.
void Row565To32Sse2(const std::uint8_t* s, std::uint8_t* d, std::size_t count) {
    const __m128i lowRed = _mm_set1_epi16(0x00F8);
    const __m128i lowBlue = _mm_set1_epi16(0x0007);
    const __m128i greenHigh = _mm_set1_epi16(static_cast<short>(0xFC00));
    const __m128i greenLow = _mm_set1_epi16(0x0300);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        // r8 = r5 << 3 | r5 >> 2, with r5 the top five bits.
        const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), lowRed), _mm_srli_epi16(p, 13));
        // g8 << 8 = g6 << 10 | (g6 >> 4) << 8, with g6 at bit 5.
        const __m128i g = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 5), greenHigh),
                                       _mm_and_si128(_mm_srli_epi16(p, 1), greenLow));
        // b8 = b5 << 3 | b5 >> 2, with b5 the low five bits.
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), lowRed),
                                       _mm_and_si128(_mm_srli_epi16(p, 2), lowBlue));
        const __m128i greenBlue = _mm_or_si128(g, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_unpacklo_epi16(greenBlue, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i + 16), _mm_unpackhi_epi16(greenBlue, r));
    }
    Row565To32Portable(s + 2 * i, d + 4 * i, count - i);
}

// --- AVX2 --------------------------------------------------------------------------------------

__attribute__((target("avx2"))) void CopyAvx2(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n < 32) return CopySse2(d, s, n);
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    std::size_t i = ToAligned(d, 32);
    for (; i + 128 <= n; i += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 64));
        const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 96));
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 32), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 64), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 96), e);
    }
    for (; i + 32 <= n; i += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32), last);
}

__attribute__((target("avx2"))) void FillAvx2(std::uint8_t* d, std::uint32_t pattern, std::size_t n) {
    if (n < 32) return FillSse2(d, pattern, n);
    // (A lambda would not be compiled for AVX2: each vector is made here.)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_set1_epi32(static_cast<int>(pattern)));
    std::size_t i = ToAligned(d, 32);
    const __m256i v = _mm256_set1_epi32(static_cast<int>(PatternAt(pattern, i)));
    for (; i + 128 <= n; i += 128) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 32), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 64), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 96), v);
    }
    for (; i + 32 <= n; i += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), v);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                        _mm256_set1_epi32(static_cast<int>(PatternAt(pattern, n - 32))));
}

// As the SSE2 kernel, sixteen pixels at a time. The interleaves work within each 16-byte half, so
// the low results hold pixels 0-3 and 8-11, the high ones 4-7 and 12-15, put in order by one
// exchange of halves per store.
__attribute__((target("avx2"))) void Row565To32Avx2(const std::uint8_t* s, std::uint8_t* d,
                                                    std::size_t count) {
    const __m256i lowRed = _mm256_set1_epi16(0x00F8);
    const __m256i lowBlue = _mm256_set1_epi16(0x0007);
    const __m256i greenHigh = _mm256_set1_epi16(static_cast<short>(0xFC00));
    const __m256i greenLow = _mm256_set1_epi16(0x0300);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 2 * i));
        const __m256i r =
            _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), lowRed), _mm256_srli_epi16(p, 13));
        const __m256i g = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 5), greenHigh),
                                          _mm256_and_si256(_mm256_srli_epi16(p, 1), greenLow));
        const __m256i b = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 3), lowRed),
                                          _mm256_and_si256(_mm256_srli_epi16(p, 2), lowBlue));
        const __m256i greenBlue = _mm256_or_si256(g, b);
        const __m256i low = _mm256_unpacklo_epi16(greenBlue, r);
        const __m256i high = _mm256_unpackhi_epi16(greenBlue, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i),
                            _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i + 32),
                            _mm256_permute2x128_si256(low, high, 0x31));
    }
    Row565To32Sse2(s + 2 * i, d + 4 * i, count - i);
}

#endif

struct TKernels {
    void (*Copy)(std::uint8_t*, const std::uint8_t*, std::size_t);
    void (*Fill)(std::uint8_t*, std::uint32_t, std::size_t);
    void (*To32)(const std::uint8_t*, std::uint8_t*, std::size_t);
};

constexpr TKernels PortableKernels{CopyPortable, FillPortable, Row565To32Portable};
#if BRUM_X86_KERNELS
constexpr TKernels Sse2Kernels{CopySse2, FillSse2, Row565To32Sse2};
constexpr TKernels Avx2Kernels{CopyAvx2, FillAvx2, Row565To32Avx2};
#endif

const TKernels& KernelsOf(TRowKernelLevel level) {
#if BRUM_X86_KERNELS
    if (level == rkAvx2) return Avx2Kernels;
    if (level == rkSse2) return Sse2Kernels;
#endif
    (void)level;
    return PortableKernels;
}

TRowKernelLevel DetectLevel() {
#if BRUM_X86_KERNELS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? rkAvx2 : rkSse2;
#else
    return rkPortable;
#endif
}

struct TChoice {
    TRowKernelLevel Best = DetectLevel();
    std::atomic<TRowKernelLevel> Level{Best};
    std::atomic<const TKernels*> Kernels{&KernelsOf(Best)};
};

TChoice& Choice() {
    static TChoice choice;
    return choice;
}

const TKernels& Kernels() {
    return *Choice().Kernels.load(std::memory_order_relaxed);
}

} // namespace

void CopyRow(std::uint8_t* dest, const std::uint8_t* source, std::size_t bytes) {
    Kernels().Copy(dest, source, bytes);
}

void FillRow(std::uint8_t* dest, std::uint32_t pattern, std::size_t bytes) {
    Kernels().Fill(dest, pattern, bytes);
}

void Row565To32(const std::uint8_t* source, std::uint8_t* dest, std::size_t count) {
    Kernels().To32(source, dest, count);
}

TRowKernelLevel BestRowKernelLevel() {
    return Choice().Best;
}

TRowKernelLevel RowKernelLevel() {
    return Choice().Level.load(std::memory_order_relaxed);
}

TRowKernelLevel SetRowKernelLevel(TRowKernelLevel level) {
    TChoice& choice = Choice();
    if (level > choice.Best) level = choice.Best;
    choice.Kernels.store(&KernelsOf(level), std::memory_order_relaxed);
    return choice.Level.exchange(level, std::memory_order_relaxed);
}
