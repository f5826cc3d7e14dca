#!/bin/sh
# Prints the King James Bible of Debian's bible-kjv package (its `bible` program) in the text
# form of tumo-verses: one record per verse, the reference ("Psalm 23:1") on the first line, the
# verse on the second, records separated by lines holding only "%".
#
#   tools/kjv-text.sh [BOOK...] > verses.txt
#
# Without BOOK, the whole Bible (31,102 verses); with BOOKs, those books in the order given.
# A BOOK is a book's name ("Psalms", "Song of Solomon", "1 John": case and spaces do not matter)
# or the abbreviation `bible` prints ("Psa", "SSol", "1Jn").
set -eu

if ! command -v bible >/dev/null 2>&1; then
  echo "kjv-text.sh: the bible program is missing (apt-get install bible-kjv)" >&2
  exit 1
fi

# `bible -f` prints one verse a line: "Psa23:1 The LORD is my shepherd; I shall not want."
text=$(bible -f Gen1:1-Rev22:21 </dev/null) || {
  echo "kjv-text.sh: bible failed" >&2
  exit 1
}

printf '%s\n' "$text" | awk -v wanted="$*" '
BEGIN {
  n = split("Ge Genesis|Exo Exodus|Lev Leviticus|Num Numbers|Deu Deuteronomy|Josh Joshua|" \
    "Jdgs Judges|Ruth Ruth|1Sm 1 Samuel|2Sm 2 Samuel|1Ki 1 Kings|2Ki 2 Kings|" \
    "1Chr 1 Chronicles|2Chr 2 Chronicles|Ezra Ezra|Neh Nehemiah|Est Esther|Job Job|" \
    "Psa Psalms|Prv Proverbs|Eccl Ecclesiastes|SSol Song of Solomon|Isa Isaiah|" \
    "Jer Jeremiah|Lam Lamentations|Eze Ezekiel|Dan Daniel|Hos Hosea|Joel Joel|Amos Amos|" \
    "Obad Obadiah|Jonah Jonah|Mic Micah|Nahum Nahum|Hab Habakkuk|Zep Zephaniah|" \
    "Hag Haggai|Zec Zechariah|Mal Malachi|Mat Matthew|Mark Mark|Luke Luke|John John|" \
    "Acts Acts|Rom Romans|1Cor 1 Corinthians|2Cor 2 Corinthians|Gal Galatians|" \
    "Eph Ephesians|Phi Philippians|Col Colossians|1Th 1 Thessalonians|" \
    "2Th 2 Thessalonians|1Tim 1 Timothy|2Tim 2 Timothy|Titus Titus|Phmn Philemon|" \
    "Heb Hebrews|Jas James|1Pet 1 Peter|2Pet 2 Peter|1Jn 1 John|2Jn 2 John|3Jn 3 John|" \
    "Jude Jude|Rev Revelation", books, "|")
  for (i = 1; i <= n; i++) {
    abbr = substr(books[i], 1, index(books[i], " ") - 1)
    name[abbr] = substr(books[i], index(books[i], " ") + 1)
    key[tolower(abbr)] = abbr
    full = tolower(name[abbr]); gsub(/ /, "", full); key[full] = abbr
  }
  key["psalm"] = "Psa"
  # The books asked for, kept in the order asked. Names of more than one word come as
  # separate arguments too ("Song of Solomon"), so words are joined until they name a book.
  count = 0
  words = split(wanted, w, " ")
  part = ""
  for (i = 1; i <= words; i++) {
    part = part tolower(w[i])
    if (part in key) { order[++count] = key[part]; part = "" }
  }
  if (part != "") {
    print "kjv-text.sh: no such book: " part > "/dev/stderr"
    failed = 2
    exit 2
  }
}
{
  ref = $1
  sub(/[0-9]+:[0-9]+$/, "", ref)
  if (!(ref in name)) {
    print "kjv-text.sh: unexpected line from bible: " $0 > "/dev/stderr"
    failed = 1
    exit 1
  }
  verse = $0
  sub(/^[^ ]+ /, "", verse)
  title = name[ref] == "Psalms" ? "Psalm" : name[ref]
  record = title " " substr($1, length(ref) + 1) "\n" verse
  if (count == 0) emit(record)
  else if (ref in text) text[ref] = text[ref] "\n%\n" record
  else text[ref] = record
}
function emit(record) {
  if (emitted++) print "%"
  print record
}
END {
  if (failed) exit failed
  for (i = 1; i <= count; i++) emit(text[order[i]])
}
'
