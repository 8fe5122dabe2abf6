// The rotation's sin, cos and atan2 against correctly rounded results from
// MPFR, and glibc's against the same, domain by domain. Every result of ours
// must be correctly rounded: each one that is not is counted in its domain,
// and one fails the check. glibc's figures are information only, never
// netted against ours, so an error of ours that glibc shares still counts.
// It also measures the error of the fast paths' unrounded results against
// the bound their rounding test takes (that bound must hold, or a result
// could be wrongly rounded), and how often the test sends an input to the
// exact path. A test-only tool: the program itself never uses MPFR.
//
//   trig_check [SAMPLES_PER_DOMAIN [THREADS]]   the measurement, the known
//                                               hard cases included
//   trig_check --sample SAMPLES                 writes tests/trig_sample.inc:
//                                               the unit test's inputs and
//                                               their correctly rounded results
//   trig_check --handed-on INPUTS               writes tests/trig_handed_on.inc:
//                                               for each function and domain,
//                                               INPUTS that the fast path hands
//                                               on to the exact path, and their
//                                               correctly rounded results
//   trig_check --glibc-as-ours SAMPLES [THREADS]
//                                               the measurement of the domains
//                                               with glibc's functions in the
//                                               place of ours: passes only when
//                                               it counts each of glibc's wrong
//                                               results as a wrong one of ours
#include "tests/trig_inputs.h"
#include "trig/probe.h"

#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace trig_inputs;

namespace {

enum Fn { Sin, Cos, Atan2 };
const char* const kFnName[] = {"sin", "cos", "atan2"};

// fn(y) or atan2(y, x), correctly rounded to the precision of r; the sign
// of the rounding error as MPFR gives it.
int exact(mpfr_t r, Fn fn, double y, double x)
{
    mpfr_t a, b;
    mpfr_inits2(53, a, b, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, y, MPFR_RNDN);
    mpfr_set_d(b, x, MPFR_RNDN);
    int t = fn == Sin   ? mpfr_sin(r, a, MPFR_RNDN)
            : fn == Cos ? mpfr_cos(r, a, MPFR_RNDN)
                        : mpfr_atan2(r, a, b, MPFR_RNDN);
    mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
    return t;
}

// The correctly rounded double, subnormals included.
double reference(Fn fn, double y, double x)
{
    mpfr_t r;
    mpfr_init2(r, 53);
    mpfr_subnormalize(r, exact(r, fn, y, x), MPFR_RNDN);
    double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    return d;
}

// For --glibc-as-ours: glibc's functions stand in for our entry points.
bool glibc_as_ours = false;

double glibc(Fn fn, double y, double x)
{
    return fn == Sin ? std::sin(y) : fn == Cos ? std::cos(y) : std::atan2(y, x);
}

double ours(Fn fn, double y, double x, bool exact)
{
    if (glibc_as_ours && !exact)
        return glibc(fn, y, x);
    if (fn == Atan2)
        return exact ? trig::atan2_exact(y, x) : trig::atan2(y, x);
    double s, c;
    if (exact)
        trig::sin_cos_exact(y, s, c);
    else
        trig::sin_cos(y, s, c);
    return fn == Sin ? s : c;
}

bool same(double a, double b)
{
    return bits_of(a) == bits_of(b);
}

// The error of glibc's result in units of the last place of the correct one.
double ulps(double got, double want, Fn fn, double y, double x)
{
    mpfr_t r, g;
    mpfr_inits2(200, r, g, static_cast<mpfr_ptr>(nullptr));
    exact(r, fn, y, x);
    mpfr_set_d(g, got, MPFR_RNDN);
    mpfr_sub(g, g, r, MPFR_RNDN);
    int e;
    std::frexp(want, &e);
    mpfr_div_2si(g, g, e - 53, MPFR_RNDN);
    double u = mpfr_get_d(g, MPFR_RNDN);
    mpfr_clears(r, g, static_cast<mpfr_ptr>(nullptr));
    return std::fabs(u);
}

void setup_mpfr()
{
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
}

// |hi + lo - f| / |f| and / bound for a fast result hi + lo.
void fast_error(Fn fn, double y, double x, const trig::Fast& f, double& rel, double& of_bound)
{
    mpfr_t r, v;
    mpfr_inits2(300, r, v, static_cast<mpfr_ptr>(nullptr));
    exact(r, fn, y, x);
    mpfr_set_d(v, f.hi, MPFR_RNDN);
    mpfr_add_d(v, v, f.lo, MPFR_RNDN); // exact at this precision
    mpfr_sub(v, v, r, MPFR_RNDN);
    mpfr_abs(v, v, MPFR_RNDN);
    mpfr_div(r, v, r, MPFR_RNDN);
    rel = std::fabs(mpfr_get_d(r, MPFR_RNDN));
    mpfr_div_d(v, v, std::fabs(f.err), MPFR_RNDN);
    of_bound = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clears(r, v, static_cast<mpfr_ptr>(nullptr));
}

void raise(std::atomic<double>& m, double v)
{
    double w = m.load();
    while (v > w && !m.compare_exchange_weak(w, v)) {
    }
}

struct Tally {
    std::atomic<long> n{0}, ours_wrong{0}, exact_wrong{0}, exact_n{0}, glibc_wrong{0},
        ours_vs_glibc{0}, fast_n{0}, fast_unsettled{0};
    std::atomic<long> worst_milli{0}; // glibc's worst error, in 1/1000 ulp
    // The fast paths' worst relative error, and worst error over its bound.
    std::atomic<double> fast_rel{0}, fast_of_bound{0};
};

std::mutex print_lock;

void one(Fn fn, double y, double x, Tally& t, bool with_exact, bool measure_fast)
{
    double want = reference(fn, y, x);
    double mine = ours(fn, y, x, false);
    double theirs = glibc(fn, y, x);
    ++t.n;
    if (!same(mine, want)) {
        ++t.ours_wrong;
        std::lock_guard<std::mutex> g(print_lock);
        std::printf("WRONG %s(%a, %a): ours %a, correct %a\n", kFnName[fn], y, x, mine, want);
    }
    if (with_exact) {
        ++t.exact_n;
        double e = ours(fn, y, x, true);
        if (!same(e, want)) {
            ++t.exact_wrong;
            std::lock_guard<std::mutex> g(print_lock);
            std::printf("WRONG exact %s(%a, %a): %a, correct %a\n", kFnName[fn], y, x, e, want);
        }
    }
    if (!same(theirs, want)) {
        ++t.glibc_wrong;
        long m = static_cast<long>(ulps(theirs, want, fn, y, x) * 1000);
        long w = t.worst_milli.load();
        while (m > w && !t.worst_milli.compare_exchange_weak(w, m)) {
        }
    }
    if (!same(mine, theirs))
        ++t.ours_vs_glibc;
    if (measure_fast) {
        trig::Fast f, g;
        bool ran = fn == Atan2 ? trig::atan2_fast(y, x, f) : trig::sin_cos_fast(y, f, g);
        if (ran) {
            const trig::Fast& mf = fn == Cos ? g : f;
            ++t.fast_n;
            if (!mf.settled)
                ++t.fast_unsettled;
            double rel, of_bound;
            fast_error(fn, y, x, mf, rel, of_bound);
            raise(t.fast_rel, rel);
            raise(t.fast_of_bound, of_bound);
            if (of_bound >= 1) {
                std::lock_guard<std::mutex> g2(print_lock);
                std::printf("BOUND %s(%a, %a): fast %a + %a, error %.3g of the bound\n",
                            kFnName[fn], y, x, mf.hi, mf.lo, of_bound);
            }
        }
    }
}

int domains_of(int fn)
{
    return fn == Atan2 ? int{kAtanDomains} : int{kSinDomains};
}

const char* domain_name(int fn, int d)
{
    return fn == Atan2 ? atan_domain_name(d) : sin_domain_name(d);
}

void draw(int fn, int d, Rng& r, double& y, double& x)
{
    x = 0;
    if (fn == Atan2)
        atan2_input(r, d, y, x);
    else
        y = sin_input(r, d);
}

// One row of a generated file, {function, y, x, the correctly rounded
// result}; true when ours gives another result.
bool print_row(int fn, double y, double x)
{
    double want = reference(static_cast<Fn>(fn), y, x);
    std::printf("{%d, 0x%016" PRIx64 ", 0x%016" PRIx64 ", 0x%016" PRIx64 "},\n", fn, bits_of(y),
                bits_of(x), bits_of(want));
    return !same(ours(static_cast<Fn>(fn), y, x, false), want);
}

int not_rounded(long wrong)
{
    if (wrong != 0)
        std::fprintf(stderr, "trig_check: %ld of ours not correctly rounded\n", wrong);
    return wrong != 0 ? 1 : 0;
}

// tests/trig_sample.inc: one stream per function and domain, then the hard
// cases.
int write_sample(long n)
{
    long wrong = 0;
    std::printf("// Generated by tools/trig_check --sample %ld; do not edit.\n", n);
    std::printf("// {function (0 sin, 1 cos, 2 atan2), y, x, the correctly rounded result}\n");
    for (int fn = Sin; fn <= Atan2; ++fn)
        for (int d = 0; d < domains_of(fn); ++d) {
            Rng r{static_cast<std::uint64_t>(1000 * (fn + 1) + d)};
            for (long i = 0; i < n; ++i) {
                double y, x;
                draw(fn, d, r, y, x);
                wrong += print_row(fn, y, x);
            }
        }
    for (const Hard& h : kHardCases)
        wrong += print_row(h.fn, from_bits(h.y), from_bits(h.x));
    return not_rounded(wrong);
}

// Whether the fast path leaves fn(y) or atan2(y, x) unsettled, so that the
// program's entry hands it on to the exact path.
bool handed_on(int fn, double y, double x)
{
    trig::Fast f, g;
    if (fn == Atan2)
        return trig::atan2_fast(y, x, f) && !f.settled;
    return trig::sin_cos_fast(y, f, g) && !(fn == Sin ? f : g).settled;
}

// tests/trig_handed_on.inc: for each function and domain, the first n
// distinct inputs of its stream that the fast path hands on, among its
// first kDraws. Some one input in 40000 to 500000 is handed on; a domain of
// few distinct inputs (sin's and cos's between) or one that atan2's front
// mostly settles (its axis) may give fewer.
int write_handed_on(long n)
{
    constexpr long kDraws = 20000000;
    long wrong = 0;
    std::printf("// Generated by tools/trig_check --handed-on %ld; do not edit.\n", n);
    std::printf("// Inputs that the fast path hands on to the exact path, up to %ld of each\n"
                "// function's domain: {function (0 sin, 1 cos, 2 atan2), y, x, the correctly\n"
                "// rounded result}\n",
                n);
    for (int fn = Sin; fn <= Atan2; ++fn)
        for (int d = 0; d < domains_of(fn); ++d) {
            Rng r{static_cast<std::uint64_t>(7000 * (fn + 1) + d)};
            std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
            long found = 0, draws = 0;
            for (; draws < kDraws && found < n; ++draws) {
                double y, x;
                draw(fn, d, r, y, x);
                const std::pair key{bits_of(y), bits_of(x)};
                if (!handed_on(fn, y, x) || std::find(seen.begin(), seen.end(), key) != seen.end())
                    continue;
                seen.push_back(key);
                wrong += print_row(fn, y, x);
                ++found;
            }
            std::fprintf(stderr, "%-6s %-11s %3ld handed on in %ld draws\n", kFnName[fn],
                         domain_name(fn, d), found, draws);
        }
    return not_rounded(wrong);
}

// The measurement; the count of results of ours that are not correctly
// rounded, in the domains and, with `hard`, the known hard cases, and in
// glibc_wrong glibc's in the domains.
long measure(long per_domain, int threads, bool hard, long& glibc_wrong, bool& over_bound)
{
    long wrong = 0;
    glibc_wrong = 0;
    double worst_of_bound = 0;
    std::printf("%-6s %-11s %10s %10s %11s %10s %11s %10s %8s %7s %8s\n", "fn", "domain", "inputs",
                "ours!=CR", "exact!=CR", "glibc!=CR", "ours!=glibc", "glibc max", "fast err",
                "/bound", "to exact");
    for (int fn = Sin; fn <= Atan2; ++fn) {
        for (int d = 0; d < domains_of(fn); ++d) {
            Tally t;
            std::vector<std::thread> pool;
            for (int k = 0; k < threads; ++k)
                pool.emplace_back([&, k] {
                    setup_mpfr();
                    Rng r{0x5eed0000ull + 100000ull * fn + 1000ull * d + k};
                    for (long i = k; i < per_domain; i += threads) {
                        double y, x;
                        draw(fn, d, r, y, x);
                        // The exact path on its own for one input in 50.
                        one(static_cast<Fn>(fn), y, x, t, i % 50 == 0, true);
                    }
                    // MPFR keeps its constants per thread until told.
                    mpfr_free_cache();
                });
            for (auto& th : pool)
                th.join();
            char fast[64] = "       -       -        -";
            if (t.fast_n > 0)
                std::snprintf(fast, sizeof fast, "%8.2f %7.3f %8.2g", std::log2(t.fast_rel.load()),
                              t.fast_of_bound.load(),
                              static_cast<double>(t.fast_unsettled) /
                                  static_cast<double>(t.fast_n));
            std::printf("%-6s %-11s %10ld %10ld %5ld/%-5ld %10ld %11ld %7.3fulp %s\n", kFnName[fn],
                        domain_name(fn, d), t.n.load(), t.ours_wrong.load(), t.exact_wrong.load(),
                        t.exact_n.load(), t.glibc_wrong.load(), t.ours_vs_glibc.load(),
                        static_cast<double>(t.worst_milli.load()) / 1000.0, fast);
            if (t.fast_of_bound > worst_of_bound)
                worst_of_bound = t.fast_of_bound;
            std::fflush(stdout);
            // Each wrong result of ours on its own, whatever glibc gives.
            wrong += t.ours_wrong + t.exact_wrong;
            glibc_wrong += t.glibc_wrong;
        }
    }
    if (hard) {
        Tally t;
        for (const Hard& h : kHardCases)
            one(static_cast<Fn>(h.fn), from_bits(h.y), from_bits(h.x), t, true, true);
        std::printf("%-6s %-11s %10ld %10ld %5ld/%-5ld\n", "any", "hard", t.n.load(),
                    t.ours_wrong.load(), t.exact_wrong.load(), t.exact_n.load());
        wrong += t.ours_wrong + t.exact_wrong;
        if (t.fast_of_bound > worst_of_bound)
            worst_of_bound = t.fast_of_bound;
    }
    // fast err: log2 of the worst relative error of a fast result; /bound:
    // the worst error as a share of the bound taken; to exact: the share of
    // inputs that the rounding test sends to the exact path.
    std::printf("fast paths: worst error %.3f of the bound\n", worst_of_bound);
    over_bound = worst_of_bound >= 1;
    return wrong;
}

} // namespace

int main(int argc, char** argv)
{
    setup_mpfr();
    if (argc == 3 && std::strcmp(argv[1], "--sample") == 0)
        return write_sample(std::atol(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--handed-on") == 0)
        return write_handed_on(std::atol(argv[2]));
    long glibc_wrong;
    bool over_bound;
    const bool glibc_run = argc > 2 && std::strcmp(argv[1], "--glibc-as-ours") == 0;
    // Every hardware thread unless told: a test names its share of the machine.
    const int threads_at = glibc_run ? 3 : 2;
    int threads = argc > threads_at ? std::atoi(argv[threads_at])
                                    : static_cast<int>(std::thread::hardware_concurrency());
    if (threads < 1)
        threads = 1;
    if (glibc_run) {
        glibc_as_ours = true;
        const long wrong = measure(std::atol(argv[2]), threads, false, glibc_wrong, over_bound);
        // glibc's errors are errors of ours here: the verdict must count each.
        const bool counted = glibc_wrong > 0 && wrong == glibc_wrong;
        std::printf("glibc as ours: %ld of its %ld wrong results counted as wrong results of ours: "
                    "%s\n",
                    wrong, glibc_wrong, counted ? "the verdict counts them" : "FAILED");
        return counted ? 0 : 1;
    }
    long per_domain = argc > 1 ? std::atol(argv[1]) : 2000000;
    const long wrong = measure(per_domain, threads, true, glibc_wrong, over_bound);
    if (wrong == 0 && !over_bound)
        std::printf("all of ours correctly rounded\n");
    else
        std::printf("FAILED: %ld of ours not correctly rounded%s\n", wrong,
                    over_bound ? ", and a fast path's error beyond its bound" : "");
    return wrong == 0 && !over_bound ? 0 : 1;
}
