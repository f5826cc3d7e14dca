/*
 * Changes a verse list in place and joins late texts to their verses. Each change waits for
 * pending texts first, because TakeTexts pairs them with verses by position: a verse moved before
 * that would get another's text.
 */
#include "core/verse.h"

#include <cassert>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void VerseArray::SetAtGrow(int nIndex, const Verse& verse)
{
    assert(nIndex >= 0);
    WaitForTexts();
    const Verse copy = verse;  // `verse` may live in this list, and growing moves it
    if (nIndex >= GetSize())
        SetSize(nIndex + 1);
    m_items[static_cast<size_t>(nIndex)] = copy;
}

void VerseArray::InsertAt(int nIndex, const Verse& verse, int nCount)
{
    assert(nIndex >= 0 && nCount >= 0);
    WaitForTexts();
    const Verse copy = verse;
    if (nIndex >= GetSize()) {
        // A list of 2 with nIndex 5 and nCount 2 grows to 7, leaving verses 2 to 4 empty.
        SetSize(nIndex + nCount);
        for (int i = nIndex; i < nIndex + nCount; ++i)
            m_items[static_cast<size_t>(i)] = copy;
        return;
    }
    m_items.insert(m_items.begin() + nIndex, static_cast<size_t>(nCount), copy);
}

void VerseArray::RemoveAt(int nIndex, int nCount)
{
    assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
    WaitForTexts();
    m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
}

void VerseArray::RemoveAt(const std::vector<int>& indexes)
{
    WaitForTexts();
    // Verses before the first index stay put. With indexes {1, 3} of five verses, verse 2 moves to
    // 1, verse 4 to 2, and the resize to 3 drops the rest.
    size_t kept = indexes.empty() ? m_items.size() : static_cast<size_t>(indexes.front());
    auto next = indexes.begin();
    for (size_t i = kept; i < m_items.size(); ++i) {
        if (next != indexes.end() && static_cast<size_t>(*next) == i) {
            ++next;
            continue;
        }
        m_items[kept++] = std::move(m_items[i]);
    }
    m_items.resize(kept);
}

void VerseArray::TakeTexts()
{
    std::vector<CString> texts = m_texts.get();  // leaves m_texts empty, also when it throws
    assert(texts.size() == m_items.size());
    for (size_t i = 0; i < texts.size() && i < m_items.size(); ++i)
        m_items[i].text = std::move(texts[i]);
}

void ReleaseFreedVerses()
{
#if defined(__GLIBC__)
    // 0 asks for no spare room at the heap's top; without glibc the function does nothing.
    malloc_trim(0);
#endif
}
