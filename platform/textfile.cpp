// Text-mode files of the host, the same on every system: the translation
// between CR LF on disk and LF in memory is done here, not by the C runtime.
#include "platform.h"

#include "os.h"

#include <cstring>

bool TextIn::open(const char* name, PlatWait& wait)
{
    close();
    file_ = os_open(name, "rb", wait);
    pos_ = end_ = 0;
    eof_ = error_ = false;
    return file_ != nullptr;
}

void TextIn::close()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    pos_ = end_ = 0;
    eof_ = false;
}

bool TextIn::rewind()
{
    if (file_ == nullptr || std::fseek(file_, 0, SEEK_SET) != 0)
        return false;
    pos_ = end_ = 0;
    eof_ = error_ = false;
    return true;
}

// Keeps at least one whole record (254 bytes, its CR and LF) in the buffer.
bool TextIn::fill()
{
    std::size_t left = end_ - pos_;
    std::memmove(buf_, buf_ + pos_, left);
    pos_ = 0;
    end_ = left;
    while (!eof_ && end_ < sizeof buf_) {
        std::size_t got = std::fread(buf_ + end_, 1, sizeof buf_ - end_, file_);
        end_ += got;
        if (got == 0) {
            eof_ = true;
            error_ = std::ferror(file_) != 0;
        }
    }
    // After a failed read nothing more is handed out.
    if (error_)
        pos_ = end_ = 0;
    return end_ > 0;
}

bool TextIn::next(const char*& rec, std::size_t& len)
{
    if (end_ - pos_ < kRecordMax + 2 && !eof_) {
        if (file_ == nullptr)
            return false;
        fill();
    }
    if (pos_ == end_)
        return false;

    char* s = buf_ + pos_;
    std::size_t avail = end_ - pos_;
    std::size_t scan = avail < kRecordMax + 1 ? avail : kRecordMax + 1;
    auto* lf = static_cast<char*>(std::memchr(s, '\n', scan));
    if (lf != nullptr) {
        std::size_t raw = static_cast<std::size_t>(lf - s) + 1;
        if (raw > 1 && lf[-1] == '\r') {
            // CR LF becomes LF: the record is one byte shorter than on disk.
            lf[-1] = '\n';
            rec = s;
            len = raw - 1;
            pos_ += raw;
            return true;
        }
        if (raw <= kRecordMax) {
            rec = s;
            len = raw;
            pos_ += raw;
            return true;
        }
    }
    len = avail < kRecordMax ? avail : kRecordMax;
    rec = s;
    pos_ += len;
    return true;
}

bool TextOut::open(const char* name, PlatWait& wait)
{
    close();
    file_ = os_open(name, "wb", wait);
    used_ = 0;
    error_ = false;
    line_open_ = false;
    return file_ != nullptr;
}

void TextOut::flush()
{
    if (used_ != 0 && std::fwrite(buf_, 1, used_, file_) != used_)
        error_ = true;
    used_ = 0;
}

void TextOut::write(const char* p, std::size_t n)
{
    if (file_ == nullptr || n == 0)
        return;
    line_open_ = p[n - 1] != '\n';
    const char* end = p + n;
    while (p < end) {
        if (sizeof buf_ - used_ < 1024)
            flush();
        // Room for the worst case, every byte a LF.
        std::size_t room = (sizeof buf_ - used_) / 2;
        const char* stop = static_cast<std::size_t>(end - p) < room ? end : p + room;
        char* o = buf_ + used_;
        while (p < stop) {
            auto* lf = static_cast<const char*>(std::memchr(p, '\n', stop - p));
            const char* seg = lf != nullptr ? lf : stop;
            std::memcpy(o, p, seg - p);
            o += seg - p;
            p = seg;
            if (lf != nullptr) {
                *o++ = '\r';
                *o++ = '\n';
                ++p;
            }
        }
        used_ = o - buf_;
    }
}

bool TextOut::close()
{
    if (file_ == nullptr)
        return !error_;
    flush();
    // On the disk before it can replace the host's file: a rename that
    // outlives the data would hand back an empty drawing after a power cut.
    if (std::fflush(file_) != 0 || !os_sync(file_))
        error_ = true;
    if (std::fclose(file_) != 0)
        error_ = true;
    file_ = nullptr;
    return !error_;
}
