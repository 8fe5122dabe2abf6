// Every number of a build, hashed: the trigonometry over each domain of
// trig_inputs.h, and whole turns of text records, from the decimals of a
// record (17 significant digits among them) through the reader's conversion,
// the turn and the nine-decimal output. Built for both systems; the two
// builds must print the same lines (tests/windows.sh compares them).
//
//   same_bits [SAMPLES_PER_DOMAIN]
#include "exchange/exchange.h"
#include "platform/platform.h"
#include "rotation/rotation.h"
#include "run/run.h"
#include "tests/trig_inputs.h"
#include "trig/probe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace trig_inputs;

namespace {

struct Hash {
    std::uint64_t h = 0xcbf29ce484222325;
    void add(const void* p, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(p)[i];
            h *= 0x100000001b3;
        }
    }
    void add(double d)
    {
        std::uint64_t u = bits_of(d);
        add(&u, sizeof u);
    }
};

// A decimal of 17 significant digits, as "%.17g" writes the doubles that
// need them all, with the point anywhere in the first seven places.
double seventeen_digits(Rng& r, char* text)
{
    int n = 0;
    if (r.coin())
        text[n++] = '-';
    int point = 1 + static_cast<int>(r.below(7));
    for (int i = 0; i < 17; ++i) {
        if (i == point)
            text[n++] = '.';
        text[n++] = static_cast<char>('0' + (i == 0 ? 1 + r.below(9) : r.below(10)));
    }
    text[n] = 0;
    const char* p = text;
    double v = 0;
    scan_double(p, text + n, v);
    return v;
}

// Turns `count` random text records and hashes what reaches the file.
std::uint64_t turns(long count)
{
    const char* path = "same_bits.tmp";
    PlatWait wait;
    TextOut out;
    if (!out.open(path, wait)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        std::exit(2);
    }
    Rng r{42};
    char text[32];
    for (long i = 0; i < count; ++i) {
        run = RunState{};
        run.fpw = &out;
        bool long_digits = r.below(4) == 0;
        run.ChX = long_digits ? seventeen_digits(r, text) : decimal(r, 1000000, 12);
        run.ChY = long_digits ? seventeen_digits(r, text) : decimal(r, 1000000, 12);
        run.ChDX = decimal(r, 100, 9);
        run.ChDY = r.below(8) == 0 ? 0.0 : decimal(r, 100, 9);
        run.HPOINTx = run.ChX + decimal(r, 100, 3);
        run.HPOINTy = run.ChY + decimal(r, 100, 3);
        run.ANGLE = r.below(4) == 0 ? static_cast<double>(static_cast<int>(r.below(719)) - 359)
                                    : decimal(r, 360, 6);
        std::strcpy(reinterpret_cast<char*>(run.ChSTR0), "A\n");
        CHR_PRO(0);
    }
    if (!out.close()) {
        std::fprintf(stderr, "cannot write %s\n", path);
        std::exit(2);
    }
    TextIn in;
    Hash h;
    const char* rec;
    std::size_t len;
    if (in.open(path, wait))
        while (in.next(rec, len))
            h.add(rec, len);
    in.close();
    std::remove(path);
    return h.h;
}

} // namespace

int main(int argc, char** argv)
{
    long n = argc > 1 ? std::atol(argv[1]) : 100000;
    const char* const names[] = {"sin", "cos", "atan2"};
    for (int fn = 0; fn < 3; ++fn) {
        int domains = fn == 2 ? int{kAtanDomains} : int{kSinDomains};
        for (int d = 0; d < domains; ++d) {
            const long count = n;
            Rng r{static_cast<std::uint64_t>(7000 + 100 * fn + d)};
            Hash h;
            for (long i = 0; i < count; ++i) {
                double y, x = 0;
                if (fn == 2) {
                    atan2_input(r, d, y, x);
                    h.add(trig::atan2(y, x));
                } else {
                    y = sin_input(r, d);
                    double s, c;
                    trig::sin_cos(y, s, c);
                    h.add(fn == 0 ? s : c);
                }
            }
            std::printf("%-5s %-10s %8ld %016llx\n", names[fn],
                        fn == 2 ? atan_domain_name(d) : sin_domain_name(d), count,
                        static_cast<unsigned long long>(h.h));
        }
    }
    std::printf("turns %-10s %8ld %016llx\n", "records", n,
                static_cast<unsigned long long>(turns(n)));
    return 0;
}
