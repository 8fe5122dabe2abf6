// Output lines written from printf format strings: put<"lc%d \n">(run.fpw, 5).
// The format is a template argument, parsed and checked against the
// arguments' types and count when the program is compiled, so a wrong one
// does not build and a line compiles to plain appends. The numbers come from
// numbers/, the same digits on every system: the C library's printf, whose
// digits differ between systems, never runs.
//
// Conversions: %d (int), %u (unsigned), %x and %0Nx (int or unsigned, as its
// 32 bits), %s (a NUL-ended char or unsigned char string, or all the bytes
// of a std::string_view), %c (char),
// %.Nf and %.Nlf (double, N from 1 to 12), and %% for the percent sign.
#pragma once

#include "numbers/numbers.h"
#include "platform/compat.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

class TextOut;

// ---- One output line ---------------------------------------------------------
// Built piece by piece, then written whole: to a TextOut, made in place in
// its buffer so that writing it copies nothing, or to a std::FILE from a
// buffer of its own. A piece that does not fit is never cut: what is built
// goes out first, then the piece.
class Line {
  public:
    explicit Line(TextOut* out);
    // Provided, so that the own buffer is left as it is instead of cleared
    // for every line.
    explicit Line(std::FILE* out) : file_(out) {}
    // The buffer may be the line's own: a copy would point into the original.
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line& s(const char* str) { return bytes(str, std::strlen(str)); }
    Line& bytes(const char* p, std::size_t n)
    {
        if (n > kMax - n_)
            return long_bytes(p, n);
        std::memcpy(b_ + n_, p, n);
        n_ += n;
        return *this;
    }
    Line& c(char ch)
    {
        if (n_ == kMax)
            spill();
        b_[n_++] = ch;
        return *this;
    }
    Line& d(int v);
    Line& u(unsigned v);
    Line& x(unsigned v, int width = 0);
    Line& f(double v, int decimals)
    {
        if (kMax - n_ < kFixedMax)
            spill();
        n_ += format_fixed(b_ + n_, v, decimals);
        return *this;
    }
    // Hands the line to where it was made for.
    void end();

    // A chunk, not a limit: the longest number fits many times.
    static constexpr std::size_t kMax = 4096;

  private:
    Line& long_bytes(const char* p, std::size_t n);
    // What is built goes out, and the line goes on in fresh room.
    void spill();

    char own_[kMax];
    char* b_ = own_;
    std::size_t n_ = 0;
    TextOut* out_ = nullptr; // whose buffer b_ lies in
    std::FILE* file_ = nullptr;
};

// ---- Format strings, parsed when compiled ------------------------------------
namespace format {

template <std::size_t N> struct Text {
    char s[N]{};
    consteval Text(const char (&a)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            s[i] = a[i];
    }
};

enum class Conv { Literal, Int, Unsigned, Hex, String, Char, Fixed };

// A run of literal bytes, or one conversion and the argument it takes.
struct Piece {
    Conv conv = Conv::Literal;
    std::size_t from = 0; // literal: its bytes in the format
    std::size_t len = 0;
    int width = 0;    // %0Nx: N
    int decimals = 0; // %.Nf: N
    std::size_t arg = 0;
};

// Not constexpr: reaching it while a format is parsed stops the build.
void malformed_format(const char* why);

constexpr Piece conversion(const char* s, std::size_t& i)
{
    Piece p;
    ++i; // the %
    if (s[i] == '0') {
        for (++i; s[i] >= '0' && s[i] <= '9'; ++i)
            p.width = p.width * 10 + (s[i] - '0');
        if (s[i] != 'x')
            malformed_format("a width is taken by %0Nx alone");
    }
    if (s[i] == '.') {
        bool digits = false;
        for (++i; s[i] >= '0' && s[i] <= '9'; ++i) {
            p.decimals = p.decimals * 10 + (s[i] - '0');
            digits = true;
        }
        if (s[i] == 'l')
            ++i;
        if (!digits || s[i] != 'f' || p.decimals < 1 || p.decimals > 12)
            malformed_format("decimals are taken by %.Nf and %.Nlf alone, N from 1 to 12");
        p.conv = Conv::Fixed;
    } else {
        switch (s[i]) {
        case 'd':
            p.conv = Conv::Int;
            break;
        case 'u':
            p.conv = Conv::Unsigned;
            break;
        case 'x':
            p.conv = Conv::Hex;
            break;
        case 's':
            p.conv = Conv::String;
            break;
        case 'c':
            p.conv = Conv::Char;
            break;
        default:
            malformed_format("a conversion that this formatter does not take");
        }
    }
    if (p.width != 0 && p.conv != Conv::Hex)
        malformed_format("a width is taken by %0Nx alone");
    ++i;
    return p;
}

// The pieces of a format, at most one more than its bytes; `count` says how
// many there are.
template <std::size_t N> struct Parsed {
    std::array<Piece, N> piece{};
    std::size_t count = 0;
    std::size_t args = 0;
};

template <std::size_t N> constexpr Parsed<N> parse(const char (&s)[N])
{
    Parsed<N> r;
    std::size_t i = 0;
    while (i < N - 1) {
        if (s[i] == '%' && s[i + 1] == '%') {
            r.piece[r.count++] = Piece{Conv::Literal, i + 1, 1};
            i += 2;
        } else if (s[i] == '%') {
            Piece p = conversion(s, i);
            p.arg = r.args++;
            r.piece[r.count++] = p;
        } else {
            std::size_t from = i;
            while (i < N - 1 && s[i] != '%')
                ++i;
            r.piece[r.count++] = Piece{Conv::Literal, from, i - from};
        }
    }
    return r;
}

template <Text F> inline constexpr auto kParsed = parse(F.s);

template <Text F> constexpr auto pieces()
{
    std::array<Piece, kParsed<F>.count> a{};
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = kParsed<F>.piece[i];
    return a;
}

template <Text F> inline constexpr auto kPieces = pieces<F>();

template <class T>
inline constexpr bool
    kIsString = std::is_pointer_v<T> &&
                (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char> ||
                 std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, unsigned char>);

// Whether an argument of type T is what conversion c takes.
template <class T> constexpr bool fits(Conv c)
{
    switch (c) {
    case Conv::Int:
        return std::is_same_v<T, int>;
    case Conv::Unsigned:
        return std::is_same_v<T, unsigned>;
    case Conv::Hex:
        return std::is_same_v<T, int> || std::is_same_v<T, unsigned>;
    case Conv::String:
        return kIsString<T> || std::is_same_v<T, std::string_view>;
    case Conv::Char:
        return std::is_same_v<T, char>;
    case Conv::Fixed:
        return std::is_same_v<T, double>;
    case Conv::Literal:
        break;
    }
    return false;
}

template <Text F, class... A, std::size_t... I> constexpr bool all_fit(std::index_sequence<I...>)
{
    constexpr std::array<Conv, sizeof...(A)> conv = [] {
        std::array<Conv, sizeof...(A)> c{};
        for (const Piece& p : kPieces<F>)
            if (p.conv != Conv::Literal)
                c[p.arg] = p.conv;
        return c;
    }();
    return (fits<A>(conv[I]) && ...);
}

template <Text F, std::size_t I, class Args> TT_INLINE void piece(Line& line, const Args& args)
{
    constexpr Piece p = kPieces<F>[I];
    if constexpr (p.conv == Conv::Literal) {
        line.bytes(F.s + p.from, p.len);
    } else {
        const auto v = std::get<p.arg>(args);
        if constexpr (p.conv == Conv::Int)
            line.d(v);
        else if constexpr (p.conv == Conv::Unsigned)
            line.u(v);
        else if constexpr (p.conv == Conv::Hex)
            line.x(static_cast<unsigned>(v), p.width);
        else if constexpr (p.conv == Conv::String &&
                           std::is_same_v<decltype(v), const std::string_view>)
            line.bytes(v.data(), v.size());
        else if constexpr (p.conv == Conv::String)
            line.s(reinterpret_cast<const char*>(v));
        else if constexpr (p.conv == Conv::Char)
            line.c(v);
        else
            line.f(v, p.decimals);
    }
}

template <Text F, class Args, std::size_t... I>
TT_INLINE void pieces_to(Line& line, const Args& args, std::index_sequence<I...>)
{
    (piece<F, I>(line, args), ...);
}

} // namespace format

// Appends format F with its arguments to a line.
template <format::Text F, class... A> void append(Line& line, A... args)
{
    constexpr bool counted = format::kParsed<F>.args == sizeof...(A);
    static_assert(counted, "the format's conversions and the arguments differ in number");
    if constexpr (counted) {
        constexpr bool typed = format::all_fit<F, A...>(std::index_sequence_for<A...>{});
        static_assert(typed, "an argument does not match its conversion");
        if constexpr (typed)
            format::pieces_to<F>(line, std::tuple<A...>(args...),
                                 std::make_index_sequence<format::kPieces<F>.size()>{});
    }
}

// Writes format F with its arguments as one line, to an output file
// (TextOut) or to standard output or error (std::FILE).
template <format::Text F, class Out, class... A> void put(Out* out, A... args)
{
    Line line(out);
    append<F>(line, args...);
    line.end();
}
