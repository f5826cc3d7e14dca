// Verses of the Bibles Debian ships for the SWORD library (sword-text-kjv, sword-text-web) with
// their exact plain texts, for the tests of the Bible reader and of tumo-verses make --sword.
#pragma once

namespace {

constexpr char kKjv[] = "engKJV2006eb";
constexpr char kWeb[] = "engWEB2015eb";

struct VerseCase {
    const char* module;
    const char* asked;
    const char* reference;
    const char* text;
};

// Each raw entry holds Strong's numbers; Psalms 23:1 a psalm title, John 3:16 of the KJV a
// paragraph mark, John 3:16 and Matthew 1:1 of the WEB a footnote between two words, and
// Revelation 22:21 of the WEB the glossary that follows the last verse.
const VerseCase kVerses[] = {
    {kKjv, "Genesis 1:1", "Genesis 1:1", "In the beginning God created the heaven and the earth."},
    {kKjv, "Psalms 23:1", "Psalms 23:1", "The LORD is my shepherd; I shall not want."},
    {kKjv, "John 3:16", "John 3:16",
     "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
     "perish, but have everlasting life."},
    {kKjv, "Jude 1:25", "Jude 1:25",
     "To the only wise God our Saviour, be glory and majesty, dominion and power, both now and ever. Amen."},
    {kKjv, "Revelation 22:21", "Revelation of John 22:21", "The grace of our Lord Jesus Christ be with you all. Amen."},
    {kWeb, "Genesis 1:1", "Genesis 1:1", "In the beginning, God created the heavens and the earth."},
    {kWeb, "Psalms 23:1", "Psalms 23:1", "Yahweh is my shepherd; I shall lack nothing."},
    {kWeb, "John 3:16", "John 3:16",
     "For God so loved the world, that he gave his only born Son, that whoever believes in him should not perish, "
     "but have eternal life."},
    {kWeb, "Matt 1:1", "Matthew 1:1", "The book of the genealogy of Jesus Christ, the son of David, the son of Abraham."},
    {kWeb, "Jude 1:25", "Jude 1:25",
     "to God our Savior, who alone is wise, be glory and majesty, dominion and power, both now and forever. Amen."},
    {kWeb, "Rev 22:21", "Revelation of John 22:21", "The grace of the Lord Jesus Christ be with all the saints. Amen."},
};

} // namespace
