#!/usr/bin/env python3
"""Writes the case tables of platform/base/casefold.cpp from Python's Unicode database.

Simple case folding (Unicode's CaseFolding.txt, status C and S) is the one-character case fold:
str.casefold() where it gives one character; where it gives more (status F), the simple fold is
the one-character lower case when there is one (the S entries: U+1E9E and the Greek letters with
prosgegrammeni), else the character itself. Simple lower case is str.lower() where that gives one
character; U+0130 (the only character whose full lower case is longer) lowers to "i".

The search matches a character with every character of its fold and with its simple upper and
lower case, both ways, as grep -i does: this joins the Turkish dotless "ı" to "I" and "İ" to
"i", which simple folding keeps apart. The few characters whose match differs from their fold get
a table of their own (kMatchFold), and kOtherCase walks the joined sets.

Usage: make_casetables.py OUTPUT
"""
import sys
import unicodedata


def simple_fold(c):
    f = c.casefold()
    if len(f) == 1:
        return f
    low = c.lower()
    return low if len(low) == 1 else c


def simple_lower(c):
    low = c.lower()
    if len(low) == 1:
        return low
    assert ord(c) == 0x130, hex(ord(c))
    return "i"


def simple_upper(c):
    up = c.upper()
    return up if len(up) == 1 else c


def chars():
    for cp in range(0x110000):
        if not 0xD800 <= cp <= 0xDFFF:
            yield cp, chr(cp)


def bmp_table(name, mapping, out):
    """A two-stage table of the BMP: per block of 256 code points the block of 16-bit deltas
    (target - code point, modulo 2^16) it uses; blocks without a change share block 0."""
    blocks = [tuple([0] * 256)]
    index = {blocks[0]: 0}
    stage1 = []
    for hi in range(256):
        block = tuple((mapping.get(hi * 256 + lo, hi * 256 + lo) - (hi * 256 + lo)) & 0xFFFF for lo in range(256))
        if block not in index:
            index[block] = len(blocks)
            blocks.append(block)
        stage1.append(index[block])
    out.write("constexpr std::uint8_t k%sStage1[256] = {%s};\n" % (name, ", ".join(map(str, stage1))))
    out.write("constexpr std::uint16_t k%sBlocks[%d][256] = {\n" % (name, len(blocks)))
    for block in blocks:
        out.write("    {%s},\n" % ", ".join(map(str, block)))
    out.write("};\n")


def wide_table(name, mapping, out):
    pairs = sorted((cp, t) for cp, t in mapping.items() if cp > 0xFFFF)
    out.write("constexpr char32_t k%sWide[%d][2] = {\n" % (name, len(pairs)))
    for cp, t in pairs:
        out.write("    {0x%X, 0x%X},\n" % (cp, t))
    out.write("};\n")


def main():
    fold, lower = {}, {}
    parent = {}

    def root(cp):
        while parent.get(cp, cp) != cp:
            cp = parent[cp]
        return cp

    def join(a, b):
        a, b = root(a), root(b)
        if a != b:
            parent[max(a, b)] = min(a, b)

    for cp, c in chars():
        f, low = ord(simple_fold(c)), ord(simple_lower(c))
        if f != cp:
            fold[cp] = f
            assert (cp > 0xFFFF) == (f > 0xFFFF), hex(cp)
        if low != cp:
            lower[cp] = low
            assert (cp > 0xFFFF) == (low > 0xFFFF), hex(cp)
        join(cp, f)
    for cp, c in chars():
        join(cp, ord(simple_upper(c)))
        join(cp, ord(simple_lower(c)))
    orbits = {}
    for cp, _ in chars():
        orbits.setdefault(root(cp), []).append(cp)
    # A joined set matches as the least of its members' folds.
    match = {}
    for members in orbits.values():
        if len(members) > 1:
            key = min(fold.get(m, m) for m in members)
            for m in members:
                if fold.get(m, m) != key:
                    match[m] = key
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("// Made by platform/base/gen/make_casetables.py from Unicode %s; do not edit.\n"
                  % unicodedata.unidata_version)
        bmp_table("Fold", fold, out)
        wide_table("Fold", fold, out)
        bmp_table("Lower", lower, out)
        wide_table("Lower", lower, out)
        out.write("constexpr char32_t kMatchFold[%d][2] = {\n" % len(match))
        for cp in sorted(match):
            out.write("    {0x%X, 0x%X},\n" % (cp, match[cp]))
        out.write("};\n")
        # Every character that shares its fold with another, and the next one of its kind
        # (cyclic), so that all forms of a character can be walked from any of them.
        nexts = []
        for members in orbits.values():
            if len(members) > 1:
                members.sort()
                nexts += [(m, members[(i + 1) % len(members)]) for i, m in enumerate(members)]
        nexts.sort()
        out.write("constexpr char32_t kOtherCase[%d][2] = {\n" % len(nexts))
        for cp, n in nexts:
            out.write("    {0x%X, 0x%X},\n" % (cp, n))
        out.write("};\n")


if __name__ == "__main__":
    main()
