#!/bin/sh
# The catalogs: po/tumo.pot is what the sources give, and each po/LL.po compiles with
# `msgfmt --check` without a warning, has every text of the template translated (none
# untranslated, none fuzzy, none left over) and its translations keep the texts' placeholders.
set -u
src=$1
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$src/po/update-pot.py" --check || status=1

for po in "$src"/po/*.po; do
  lang=$(basename "$po" .po)
  if ! msgfmt --check --check-accelerators=\& -o /dev/null "$po" 2>"$work/warnings" || [ -s "$work/warnings" ]; then
    echo "$lang: msgfmt --check:"; cat "$work/warnings"; status=1
  fi
  # Against the current template: what it lacks, what is fuzzy, what it has that the template has not.
  msgmerge --quiet --no-fuzzy-matching -o "$work/merged.po" "$po" "$src/po/tumo.pot"
  untranslated=$(msgattrib --untranslated --no-obsolete "$work/merged.po" | grep -c '^msgid ' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$work/merged.po" | grep -c '^msgid ' || true)
  obsolete=$(msgattrib --only-obsolete "$work/merged.po" | grep -c '^#~ msgid ' || true)
  # msgattrib prints the header as one untranslated-looking entry only when others follow.
  [ "$untranslated" -gt 0 ] && untranslated=$((untranslated - 1))
  [ "$fuzzy" -gt 0 ] && fuzzy=$((fuzzy - 1))
  if [ "$untranslated" -ne 0 ] || [ "$fuzzy" -ne 0 ] || [ "$obsolete" -ne 0 ]; then
    echo "$lang: $untranslated untranslated, $fuzzy fuzzy, $obsolete no longer in po/tumo.pot:"
    msgattrib --untranslated --no-obsolete --no-location "$work/merged.po" | grep -A1 '^msgid ' | grep -v '^--$' | tail -n +3
    msgattrib --only-obsolete --no-location "$work/merged.po" | grep '^#~ msgid '
    status=1
  fi
done
exit $status
