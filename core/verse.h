// The verse record and the two ordered lists the editing windows keep: verses and the index
// records of a verse file. Plain value containers: they copy what they are given, keep it in
// the caller's order and check no index (callers establish valid indexes first).
#pragma once

#include <cassert>
#include <future>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

struct Verse {
    CString reference;
    CString text;  // line breaks are "\r\n" in the editor's list, "\n" everywhere else
};

// What both lists have: an ordered sequence of T with 32-bit signed indexes. A whole list is
// moved at most, never copied: lists pass their elements on one by one.
template <class T>
class ValueArray {
public:
    ValueArray() = default;
    ValueArray(const ValueArray&) = delete;
    ValueArray& operator=(const ValueArray&) = delete;
    ValueArray(ValueArray&&) = default;
    ValueArray& operator=(ValueArray&&) = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }

    T& operator[](int nIndex)
    {
        assert(nIndex >= 0 && nIndex < GetSize());
        return m_items[static_cast<size_t>(nIndex)];
    }
    const T& operator[](int nIndex) const
    {
        assert(nIndex >= 0 && nIndex < GetSize());
        return m_items[static_cast<size_t>(nIndex)];
    }

    // 0 drops everything and releases the storage; more appends value-initialised elements
    // (empty verses, all-zero entries); less drops the tail.
    void SetSize(int nNewSize)
    {
        assert(nNewSize >= 0);
        if (nNewSize <= 0)
            std::vector<T>().swap(m_items);
        else
            m_items.resize(static_cast<size_t>(nNewSize));
    }
    void RemoveAll() { SetSize(0); }

    int Add(const T& item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }

protected:
    std::vector<T> m_items;
};

// A list whose texts may still be on their way: a whole-file read can hand the texts to a
// background thread, and every look at or change of a verse waits for them first. Only a
// verse's reference can be had before (ReferenceAt), which is what fills a list on the screen.
class VerseArray : public ValueArray<Verse> {
public:
    Verse& operator[](int nIndex) { WaitForTexts(); return ValueArray::operator[](nIndex); }
    const Verse& operator[](int nIndex) const { WaitForTexts(); return ValueArray::operator[](nIndex); }
    const Verse& GetAt(int nIndex) const { return (*this)[nIndex]; }
    void SetAt(int nIndex, const Verse& verse) { (*this)[nIndex] = verse; }
    const CString& ReferenceAt(int nIndex) const { return ValueArray::operator[](nIndex).reference; }

    void SetSize(int nNewSize) { WaitForTexts(); ValueArray::SetSize(nNewSize); }
    void RemoveAll() { SetSize(0); }
    int Add(const Verse& verse) { WaitForTexts(); return ValueArray::Add(verse); }

    // The texts of every verse, in order, as `texts` will give them. A failure to give them
    // (no memory, a read error) is thrown again at the first look.
    void SetTextsLater(std::future<std::vector<CString>> texts) { m_texts = std::move(texts); }
    void WaitForTexts() const
    {
        if (m_texts.valid())
            const_cast<VerseArray*>(this)->TakeTexts();
    }

    // Grows the list with empty verses first when nIndex is at or past the end.
    void SetAtGrow(int nIndex, const Verse& verse);
    // Past the end, the gap between the old end and nIndex fills with empty verses.
    void InsertAt(int nIndex, const Verse& verse, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    // Removes the verses at `indexes` (ascending, each once) in one pass over the list.
    void RemoveAt(const std::vector<int>& indexes);

private:
    void TakeTexts();

    std::future<std::vector<CString>> m_texts;
};

// Gives the memory of freed verses back to the system. The C library keeps the many small
// blocks of a list for reuse, so without it a large list replaced or closed stays resident.
void ReleaseFreedVerses();

// One record of a verse file's index table, the same 12 bytes in memory as on disk.
struct VerseIndexEntry {
    DWORD referenceLength = 0;
    DWORD textLength = 0;
    DWORD offset = 0;  // from the start of the verse data
};
static_assert(sizeof(VerseIndexEntry) == 12);

class VerseIndexArray : public ValueArray<VerseIndexEntry> {};
