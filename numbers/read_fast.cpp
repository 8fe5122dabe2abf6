// Reading numbers, the fast path: the plain decimals of a record, as
// drawing coordinates are written, in one SSE2 vector each. Its portable
// twin is the exact path, which gives the same values.
#include "numbers.h"

#include "digits.h"

#include <cstdint>
#include <cstring>

using namespace digits;

namespace {

// The numbers from v[i] on, from q, by scan_plain or scan_real: where
// scan_doubles has no room for the quick path. Out of line, so that its
// loop keeps to the registers that need no saving.
TT_NOINLINE int scan_rest(const char*& p, const char* q, const char* end, double* const* v, int i,
                          int n)
{
    while (i < n && scan_any(q, end, *v[i]))
        ++i;
    p = q;
    return i;
}

#if TT_SSE2

#if TT_SSE2
bool ends_number(char c, unsigned char after = QuickTables::kEndsDecimals)
{
    return (kQuick.ends[static_cast<unsigned char>(c)] & after) != 0;
}

// What quick_plain may read from where it starts: a blank, a minus, 16
// digits and the point, and the byte after them.
constexpr std::ptrdiff_t kQuickRoom = 20;

// A plain decimal at p as scan_plain takes it, when it has one blank at
// most, some whole digits and 16 digits at most, kQuickRoom bytes readable:
// the digits in one vector, the decimals moved down a lane over the point
// by a second load from the byte after the first. Returns the end, nullptr
// for anything else.
TT_INLINE const char* quick_plain(const char* p, double& v)
{
    // A lone 0, as a direction along an axis has one: the blank and the 0
    // in one compare (the first byte is the low one).
    std::uint16_t head;
    std::memcpy(&head, p, sizeof head);
    if (head == (' ' | '0' << 8) && ends_number(p[2], QuickTables::kEndsWhole)) {
        v = 0.0;
        return p + 2;
    }
    const char* q = p + (*p == ' ');
    std::size_t neg = *q == '-';
    q += neg;
    const __m128i zeros = _mm_set1_epi8('0');
    __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), zeros);
    // A bit for each byte that is no digit, the bytes past the vector too.
    std::uint64_t other = ~static_cast<std::uint64_t>(static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d))));
    auto whole = static_cast<std::size_t>(compat::ctz64(other));
    std::size_t n;
    const char* stop;
    __m128i lanes;
    if (q[whole] == '.') {
        // ".5" and 16 whole digits are left to scan_plain.
        if ((whole & 15) == 0)
            return nullptr;
        // The first byte after the point that is no digit, if the vector
        // holds it; else the byte after the last lane may be the 16th digit.
        auto after = static_cast<std::size_t>(compat::ctz64(other ^ (std::uint64_t{1} << whole)));
        n = after - 1;
        stop = q + after;
        if (!ends_number(*stop)) {
            if (!is_digit(*stop) || !ends_number(stop[1]))
                return nullptr;
            ++n;
            ++stop;
        }
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
        __m128i moved = _mm_sub_epi8(next, zeros);
        __m128i kept = _mm_load_si128(reinterpret_cast<const __m128i*>(kQuick.below[whole]));
        lanes = _mm_add_epi8(moved, _mm_and_si128(_mm_sub_epi8(d, moved), kept));
    } else {
        if (whole == 0 || !ends_number(q[whole]))
            return nullptr;
        n = whole;
        stop = q + whole;
        lanes = d;
    }
    // Pairs, fours and eights of digits by multiplications of neighbouring
    // lanes; the value of the lanes is the number times 10^(16 - whole).
    __m128i weights = _mm_load_si128(reinterpret_cast<const __m128i*>(kQuick.pairs[n]));
    __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(lanes, weights), 8);
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    // The two eights add up exactly in a double while the sum is below
    // 2^53, and then the number is one correctly rounded division.
    __m128d halves = _mm_cvtepi32_pd(eights);
    double scaled = _mm_cvtsd_f64(halves) * 1e8 + _mm_cvtsd_f64(_mm_unpackhi_pd(halves, halves));
    if (scaled < 0x1p53) {
        v = scaled / kQuick.scale[whole][neg];
        return stop;
    }
    auto first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    auto second = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    std::uint64_t all = first * std::uint64_t{100000000} + second;
    std::uint64_t sum = (all >> (16 - n)) * kFiveInverses.at[16 - n];
    if (sum > kExactWhole)
        return nullptr;
    double x = static_cast<double>(sum) / kPow10Real[n - whole];
    v = neg ? -x : x;
    return stop;
}

// scan_doubles for `count` numbers, which a loop of a known length reads
// without counting: the four of a text record, or one. A number that
// quick_plain leaves goes to scan_plain and scan_real.
template <int count> TT_INLINE int scan_quick(const char*& p, const char* end, double* const* v)
{
    if (end - p < kQuickRoom)
        return scan_rest(p, p, end, v, 0, count);
    // Near the end of the record, quick_plain reads from a copy of its last
    // 32 bytes with NULs after them, for a NUL ends a number as the end
    // does. Then q and last point into the copy, `moved` bytes from where
    // they are in the record.
    alignas(16) char tail[64];
    std::uintptr_t moved = 0;
    const char* q = p;
    const char* last = end - kQuickRoom; // where quick_plain may start
    TT_UNROLL4
    for (int i = 0; i < count; ++i) {
        if (TT_UNLIKELY(q > last)) {
            if (end - p < 32)
                return scan_rest(p, q, end, v, i, count);
            const __m128i none = _mm_setzero_si128();
            auto* t = reinterpret_cast<__m128i*>(tail);
            _mm_store_si128(t, _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 32)));
            _mm_store_si128(t + 1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)));
            _mm_store_si128(t + 2, none);
            _mm_store_si128(t + 3, none);
            moved =
                reinterpret_cast<std::uintptr_t>(tail + 32) - reinterpret_cast<std::uintptr_t>(end);
            q = tail + 32 - (end - q);
            last = tail + sizeof tail - kQuickRoom;
        }
        double x;
        const char* stop = quick_plain(q, x);
        if (TT_UNLIKELY(stop == nullptr)) {
            // The one number by scan_plain or scan_real, in the record.
            const char* r =
                reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(q) - moved);
            if (!scan_any(r, end, *v[i])) {
                p = r;
                return i;
            }
            stop = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(r) + moved);
        } else {
            *v[i] = x;
        }
        q = stop;
    }
    p = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(q) - moved);
    return count;
}
#endif
#endif

} // namespace

int scan_doubles(const char*& p, const char* end, double* const* v, int n)
{
#if TT_SSE2
    if (n == 4)
        return scan_quick<4>(p, end, v);
    int i = 0;
    while (i < n && scan_quick<1>(p, end, v + i) == 1)
        ++i;
    return i;
#else
    return scan_rest(p, p, end, v, 0, n);
#endif
}

bool scan_double(const char*& p, const char* end, double& v)
{
    double* one = &v;
    return scan_doubles(p, end, &one, 1) == 1;
}
