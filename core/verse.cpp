#include "core/verse.h"

#include <cassert>

Verse& VerseArray::operator[](int nIndex)
{
    assert(nIndex >= 0 && nIndex < GetSize());
    return m_verses[static_cast<size_t>(nIndex)];
}

const Verse& VerseArray::operator[](int nIndex) const
{
    assert(nIndex >= 0 && nIndex < GetSize());
    return m_verses[static_cast<size_t>(nIndex)];
}

void VerseArray::SetSize(int nNewSize)
{
    assert(nNewSize >= 0);
    if (nNewSize <= 0) {
        std::vector<Verse>().swap(m_verses);
        return;
    }
    m_verses.resize(static_cast<size_t>(nNewSize));
}

int VerseArray::Add(const Verse& verse)
{
    m_verses.push_back(verse);
    return GetSize() - 1;
}

void VerseArray::SetAtGrow(int nIndex, const Verse& verse)
{
    assert(nIndex >= 0);
    const Verse copy = verse;  // `verse` may live in this list, and growing moves it
    if (nIndex >= GetSize())
        SetSize(nIndex + 1);
    m_verses[static_cast<size_t>(nIndex)] = copy;
}

void VerseArray::InsertAt(int nIndex, const Verse& verse, int nCount)
{
    assert(nIndex >= 0 && nCount >= 0);
    const Verse copy = verse;
    if (nIndex >= GetSize()) {
        SetSize(nIndex + nCount);
        for (int i = nIndex; i < nIndex + nCount; ++i)
            m_verses[static_cast<size_t>(i)] = copy;
        return;
    }
    m_verses.insert(m_verses.begin() + nIndex, static_cast<size_t>(nCount), copy);
}

void VerseArray::RemoveAt(int nIndex, int nCount)
{
    assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
    m_verses.erase(m_verses.begin() + nIndex, m_verses.begin() + nIndex + nCount);
}

VerseIndexEntry& VerseIndexArray::operator[](int nIndex)
{
    assert(nIndex >= 0 && nIndex < GetSize());
    return m_entries[static_cast<size_t>(nIndex)];
}

const VerseIndexEntry& VerseIndexArray::operator[](int nIndex) const
{
    assert(nIndex >= 0 && nIndex < GetSize());
    return m_entries[static_cast<size_t>(nIndex)];
}

void VerseIndexArray::SetSize(int nNewSize)
{
    assert(nNewSize >= 0);
    if (nNewSize <= 0) {
        std::vector<VerseIndexEntry>().swap(m_entries);
        return;
    }
    m_entries.resize(static_cast<size_t>(nNewSize));
}

int VerseIndexArray::Add(const VerseIndexEntry& entry)
{
    m_entries.push_back(entry);
    return GetSize() - 1;
}
