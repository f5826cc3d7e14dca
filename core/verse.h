// The verse record and the two ordered lists the editing windows keep: verses and the index
// records of a verse file. Plain value containers: they copy what they are given, keep it in
// the caller's order and check no index (callers establish valid indexes first).
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

struct Verse {
    CString reference;
    CString text;  // line breaks are "\r\n" in the editor's list, "\n" everywhere else
};

class VerseArray {
public:
    VerseArray() = default;
    // Lists pass verses on element by element; a whole list is moved at most, never copied.
    VerseArray(const VerseArray&) = delete;
    VerseArray& operator=(const VerseArray&) = delete;
    VerseArray(VerseArray&&) = default;
    VerseArray& operator=(VerseArray&&) = default;

    int GetSize() const { return static_cast<int>(m_verses.size()); }

    Verse& operator[](int nIndex);
    const Verse& operator[](int nIndex) const;
    const Verse& GetAt(int nIndex) const { return (*this)[nIndex]; }
    void SetAt(int nIndex, const Verse& verse) { (*this)[nIndex] = verse; }

    // 0 drops everything and releases the storage; more appends empty verses; less drops the tail.
    void SetSize(int nNewSize);
    void RemoveAll() { SetSize(0); }
    int Add(const Verse& verse);
    // Grows the list with empty verses first when nIndex is at or past the end.
    void SetAtGrow(int nIndex, const Verse& verse);
    // Past the end, the gap between the old end and nIndex fills with empty verses.
    void InsertAt(int nIndex, const Verse& verse, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);

private:
    std::vector<Verse> m_verses;
};

// One record of a verse file's index table, the same 12 bytes in memory as on disk.
struct VerseIndexEntry {
    DWORD referenceLength = 0;
    DWORD textLength = 0;
    DWORD offset = 0;  // from the start of the verse data
};
static_assert(sizeof(VerseIndexEntry) == 12);

class VerseIndexArray {
public:
    VerseIndexArray() = default;
    VerseIndexArray(const VerseIndexArray&) = delete;
    VerseIndexArray& operator=(const VerseIndexArray&) = delete;
    VerseIndexArray(VerseIndexArray&&) = default;
    VerseIndexArray& operator=(VerseIndexArray&&) = default;

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    VerseIndexEntry& operator[](int nIndex);
    const VerseIndexEntry& operator[](int nIndex) const;
    // New entries are all zero.
    void SetSize(int nNewSize);
    void RemoveAll() { SetSize(0); }
    int Add(const VerseIndexEntry& entry);

private:
    std::vector<VerseIndexEntry> m_entries;
};
