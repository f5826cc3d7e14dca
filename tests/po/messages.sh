#!/bin/sh
# The command-line texts in the user's language: tumo --help and tumo-verses' messages, from the
# build tree's catalogs whatever folder the binary is started in; English under C and where the
# language has no catalog.
set -u
tumo=$1 verses=$2
status=0
cd "$(mktemp -d)" || exit 1

expect() {  # expect NAME WANTED-TEXT ACTUAL-OUTPUT
  case $3 in
    *"$2"*) ;;
    *) echo "$1: wanted \"$2\" in:"; echo "$3"; status=1 ;;
  esac
}

for env in "LC_ALL=C.UTF-8 LANGUAGE=de" "LANG=de_DE.UTF-8"; do
  if [ "$env" = "LANG=de_DE.UTF-8" ] && ! locale -a | grep -qi '^de_DE\.utf-\?8$'; then
    echo "de_DE.UTF-8 is not generated here (localedef -i de_DE -f UTF-8 de_DE.UTF-8): only LANGUAGE=de checked"
    continue
  fi
  expect "$env tumo --help" "  --tray       mit verborgenem Hauptfenster im Infobereich starten" "$(env -u LANGUAGE $env "$tumo" --help)"
  expect "$env tumo-verses" "tumo-verses: unbekannter Befehl frob" "$(env -u LANGUAGE $env "$verses" frob 2>&1)"
  expect "$env tumo-verses" "Verse" "$(env -u LANGUAGE $env "$verses" --help)"
done

for env in "LC_ALL=C" "LC_ALL=C.UTF-8 LANGUAGE=xx"; do
  expect "$env tumo --help" "  --tray       start with the main window hidden in the tray" "$(env -u LANGUAGE $env "$tumo" --help)"
  expect "$env tumo-verses" "tumo-verses: unknown command frob
Try 'tumo-verses --help'." "$(env -u LANGUAGE $env "$verses" frob 2>&1)"
done
exit $status
