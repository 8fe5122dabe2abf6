// The program's own number conversions against the C library they stand in
// for, on this system: any difference in value, in bits, or in how many bytes
// a scan took is a finding. The first byte picks the conversion; the rest is
// its text (up to a NUL) or its binary operand.
#include "exchange/exchange.h"
#include "numbers/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void finding(const char* what, const std::string& in, const std::string& want,
                          const std::string& got)
{
    std::fprintf(stderr, "numbers fuzz: %s on \"%s\": C library %s, ours %s\n", what, in.c_str(),
                 want.c_str(), got.c_str());
    std::abort();
}

std::string hex_bits(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    char s[24];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(b));
    return s;
}

std::string scanned(bool ok, const std::string& value, long used)
{
    return ok ? value + " after " + std::to_string(used) + " bytes" : "no match";
}

// Our scan and sscanf with the same format, followed by "%n".
template <typename T, typename Ours>
void same_scan(const char* what, const std::string& in, const char* format, Ours ours,
               std::string (*show)(T))
{
    T want{};
    int n = -1;
    // The format is a literal at each call of same_scan, below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    bool c_ok = std::sscanf(in.c_str(), format, &want, &n) == 1;
#pragma GCC diagnostic pop
    T got{};
    std::memset(&got, 0x5a, sizeof got);
    const T untouched = got;
    const char* p = in.c_str();
    bool ok = ours(p, in.c_str() + in.size(), got);
    long used = p - in.c_str();
    if (ok != c_ok || (ok && (show(got) != show(want) || used != n)) ||
        (!ok && (used != 0 || std::memcmp(&got, &untouched, sizeof got) != 0)))
        finding(what, in, scanned(c_ok, show(want), n), scanned(ok, show(got), used));
}

std::string show_int(int v)
{
    return std::to_string(v);
}

std::string show_hex(unsigned v)
{
    return std::to_string(v);
}

bool ours_hex(const char*& p, const char* end, unsigned& v)
{
    int i = static_cast<int>(v);
    bool ok = scan_hex(p, end, i);
    v = static_cast<unsigned>(i);
    return ok;
}

// The text as a record of up to four numbers, read by scan_doubles from a
// buffer that ends with it, against a chain of sscanf.
void same_chain(const std::string& in)
{
    std::vector<char> bytes(in.begin(), in.end());
    double got[4];
    std::memset(got, 0x5a, sizeof got);
    double* const fields[] = {&got[0], &got[1], &got[2], &got[3]};
    const char* p = bytes.data();
    int count = scan_doubles(p, p + bytes.size(), fields, 4);
    long used = p - bytes.data();
    int at = 0;
    for (int i = 0; i < 4; ++i) {
        double want = 0;
        int n = -1;
        bool ok = std::sscanf(in.c_str() + at, "%lf%n", &want, &n) == 1;
        std::string what = "%lf #" + std::to_string(i);
        if (ok != (i < count))
            finding(what.c_str(), in, ok ? hex_bits(want) : "no match",
                    i < count ? hex_bits(got[i]) : "no match");
        if (!ok)
            break;
        if (hex_bits(got[i]) != hex_bits(want))
            finding(what.c_str(), in, hex_bits(want), hex_bits(got[i]));
        at += n;
    }
    if (used != at)
        finding("%lf chain", in, std::to_string(at) + " bytes", std::to_string(used) + " bytes");
    double untouched;
    std::memset(&untouched, 0x5a, sizeof untouched);
    for (int i = count; i < 4; ++i)
        if (hex_bits(got[i]) != hex_bits(untouched))
            finding("%lf chain", in, "no store", hex_bits(got[i]));
}

template <typename T> T operand(const std::uint8_t* data, std::size_t size)
{
    T v{};
    std::memcpy(&v, data, size < sizeof v ? size : sizeof v);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t n = size - 1;
    const std::string text(reinterpret_cast<const char*>(rest),
                           strnlen(reinterpret_cast<const char*>(rest), n));

    switch (data[0] % 7) {
    case 0:
        same_scan<int>("%d", text, "%d%n", scan_int, show_int);
        break;
    case 1:
        same_scan<unsigned>("%x", text, "%x%n", ours_hex, show_hex);
        break;
    case 2:
        same_scan<double>("%lf", text, "%lf%n", scan_double, hex_bits);
        same_chain(text);
        break;
    case 3: {
        const double want = std::atof(text.c_str());
        const double got = read_real(text.c_str());
        // The options only compare what atof gives, and a NaN fails every
        // comparison whatever its payload ("nan(1)"): its sign must agree.
        bool same = std::isnan(want) ? std::isnan(got) && std::signbit(got) == std::signbit(want)
                                     : hex_bits(got) == hex_bits(want);
        if (!same)
            finding("atof", text, hex_bits(want), hex_bits(got));
        break;
    }
    case 4:
        if (read_whole(text.c_str()) != std::atoi(text.c_str()))
            finding("atoi", text, show_int(std::atoi(text.c_str())),
                    show_int(read_whole(text.c_str())));
        break;
    case 5: {
        // Any bit pattern, 1 to 12 decimals.
        const double v = operand<double>(rest, n);
        const int decimals = 1 + (n > 8 ? rest[8] : 0) % 12;
        char want[400];
        std::snprintf(want, sizeof want, "%.*f", decimals, v);
        char got[kFixedMax + 1];
        std::size_t len = format_fixed(got, v, decimals);
        if (len > kFixedMax)
            finding("%.Nf length", hex_bits(v), want, std::to_string(len));
        got[len] = 0;
        if (std::strcmp(want, got) != 0)
            finding("%.Nf", hex_bits(v) + " " + std::to_string(decimals), want, got);
        break;
    }
    case 6: {
        const int v = operand<int>(rest, n);
        const int width = n > 4 && (rest[4] & 1) != 0 ? 6 : 0;
        char want[64];
        std::snprintf(want, sizeof want, "%d|%u|%0*x", v, static_cast<unsigned>(v), width,
                      static_cast<unsigned>(v));
        char* captured = nullptr;
        std::size_t captured_size = 0;
        std::FILE* f = open_memstream(&captured, &captured_size);
        if (width == 0)
            put(f, "%d|%u|%x", v, static_cast<unsigned>(v), static_cast<unsigned>(v));
        else
            put(f, "%d|%u|%06x", v, static_cast<unsigned>(v), static_cast<unsigned>(v));
        std::fclose(f);
        const std::string got(captured, captured_size);
        std::free(captured);
        if (got != want)
            finding("%d %u %x", std::to_string(v), want, got);
        break;
    }
    }
    return 0;
}
