// The few services of the host's platform that the filter needs: text-mode
// files (CR LF on disk, LF in memory), case-blind names for the exchange file,
// and the replacement of one file by another in one step.
#pragma once

#include <cstddef>
#include <cstdio>

// What a run has waited for files that other programs held, on Windows:
// every file step of one run draws on the same budget. The caller keeps one
// for the run and hands it to each step; elsewhere nothing waits.
struct PlatWait {
    unsigned int waited_ms = 0;
};

// One record of the exchange format: at most 254 bytes, ending in LF unless
// the line was longer or the file ended without one.
constexpr std::size_t kRecordMax = 254;

// Reads a text-mode file as records. CR LF arrives as LF; a lone CR or LF is
// kept. Fixed memory: one buffer, no allocation.
class TextIn {
  public:
    TextIn() = default;
    TextIn(const TextIn&) = delete;
    TextIn& operator=(const TextIn&) = delete;
    ~TextIn() { close(); }

    // Opens `name` for reading; false when it can't be opened or is a directory.
    bool open(const char* name, PlatWait& wait);
    // Next record, valid until the next call; false at the end or on a read error.
    bool next(const char*& rec, std::size_t& len);
    bool rewind();
    bool failed() const { return error_; }
    void close();

    // What one read of the file takes.
    static constexpr std::size_t kBuffer = 1 << 16;

  private:
    bool fill();

    std::FILE* file_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool error_ = false;
    char buf_[kBuffer];
};

// Writes a text-mode file: every LF goes to disk as CR LF. A failed write is
// remembered and reported by close(), never lost.
class TextOut {
  public:
    TextOut() = default;
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    ~TextOut() { close(); }

    // Makes `name` anew, a plain file: what stood under the name (a stale
    // file, a link) is removed first, never written through.
    bool open(const char* name, PlatWait& wait);
    void write(const char* p, std::size_t n);
    // True when the last byte written was not a line feed.
    bool line_open() const { return line_open_; }
    // Flushes and closes; false when any write or the close failed.
    bool close();
    bool is_open() const { return file_ != nullptr; }

  private:
    void flush();

    std::FILE* file_ = nullptr;
    std::size_t used_ = 0;
    bool error_ = false;
    bool line_open_ = false;
    char buf_[1 << 16];
};

// The name under which `name` exists in the working directory: `name` itself
// when it exists as written, otherwise, of the entries equal to it ignoring
// ASCII case, the smallest by byte value (the same in any order of the
// directory), otherwise `name`. `out` holds at least 256 bytes.
const char* plat_find(const char* name, char* out);

// Renames `from` to `to`; an existing `to` is replaced in the same step.
bool plat_replace(const char* from, const char* to, PlatWait& wait);
