/*
 * Writes an integer as text by collecting its digits lowest first and reversing them in place.
 */
#include "crt.h"

#include <algorithm>
#include <cstdint>

// The buffer must hold 33 bytes for the longest result, a negative value in radix 2.
char* _itoa(int value, char* buffer, int radix)
{
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    // Only radix 10 is signed; other radixes show the two's complement bits.
    const bool negative = radix == 10 && value < 0;
    // Negating as unsigned keeps INT_MIN defined: it gives 2147483648.
    std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char* p = buffer;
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
