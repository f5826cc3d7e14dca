/*
 * Formats integers in a chosen radix and opens regular files for reading without blocking.
 */
#include "crt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

char* _itoa(int value, char* buffer, int radix)
{
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    // Only radix 10 is signed; other radixes show the two's complement bits.
    const bool negative = radix == 10 && value < 0;
    // Negating as unsigned is defined even for the smallest int: -2147483648 gives 2147483648.
    std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char* p = buffer;
    // Digits come out lowest first and are reversed at the end; the body runs once even for 0,
    // giving "0".
    do {
        const unsigned digit = magnitude % static_cast<unsigned>(radix);
        *p++ = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    if (negative)
        *p++ = '-';
    *p = '\0';
    std::reverse(buffer, p);
    return buffer;
}

std::FILE* OpenPlainFileForReading(const char* nativePath)
{
    // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
    const int fd = ::open(nativePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The open descriptor is examined, not the path, so the file tested is the one read.
    struct stat st;
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::FILE* file = plain && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        // Saved before close, which may overwrite errno.
        const int error = plain ? errno : EINVAL;
        ::close(fd);
        errno = error;
    }
    return file;
}
