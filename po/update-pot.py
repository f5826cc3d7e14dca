#!/usr/bin/env python3
"""Makes po/tumo.pot from the sources: xgettext for the code (Tr, TrF, TrNF, TR_NOOP), the
desktop entry and the metainfo, po4a for the man pages, and a reader of res/ for the dialog
templates, menus and the string table, whose texts the resource layer looks up as they stand.

    po/update-pot.py            rewrite po/tumo.pot
    po/update-pot.py --check    exit 1, with a diff, when po/tumo.pot's texts are not what the sources give
                                (the places of the texts in the code may have moved)
"""
import difflib
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
POT = ROOT / "po" / "tumo.pot"
CODE_DIRS = ["platform", "core", "display", "editor", "ui", "tools"]
LITERAL = r'"(?:[^"\\]|\\.)*"'


def joined(literals):
    """The text of adjacent C literals, escapes kept (a PO file uses the same ones)."""
    return "".join(m[1:-1] for m in re.findall(LITERAL, literals))


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def closing(text, start):
    """The index after the brace that closes the one at start."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c == '"':
            i = re.compile(LITERAL).match(text, i).end()
            continue
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ValueError("unbalanced braces")


def template_texts(path):
    """(text, line, comment) of every text a user reads in one file of res/."""
    text = path.read_text(encoding="utf-8")
    text_nc = re.sub(r"//[^\n]*", lambda m: " " * len(m[0]), text)
    # Style constants that make a picture button, whose caption names its pictures.
    pictures = {m[1] for m in re.finditer(r"constexpr\s+DWORD\s+(\w+)\s*=([^;]*);", text_nc) if "BS_OWNERDRAW" in m[2]}
    found = []
    for m in re.finditer(r"\{\s*ControlClass::(\w+)\s*,\s*((?:" + LITERAL + r"\s*)+)", text_nc):
        entry = text_nc[m.start():closing(text_nc, m.start())]
        caption = joined(m[2])
        if not caption:
            continue
        words = set(re.findall(r"\w+", entry[m.end() - m.start():]))
        if m[1] == "Button" and ("BS_OWNERDRAW" in words or words & pictures):
            # Spoken name of a picture button: "CLOSE" is "Close".
            found.append((caption[:1].upper() + caption[1:].lower(), line_of(text, m.start()),
                          "The name a screen reader says for a picture button"))
        else:
            found.append((caption, line_of(text, m.start()), None))
    for m in re.finditer(r"DialogTemplate\s+\w+\s*=\s*\{\s*\w+\s*,\s*((?:" + LITERAL + r"\s*)+)", text_nc):
        found.append((joined(m[1]), line_of(text, m.start(1)), "Window title"))
    for m in re.finditer(r"MenuItemTemplate\s+\w+\[\]\s*=\s*\{", text_nc):
        body_end = closing(text_nc, m.end() - 1)
        for item in re.finditer(r"\{\s*((?:" + LITERAL + r"\s*)+),", text_nc[m.end():body_end]):
            found.append((joined(item[1]), line_of(text, m.end() + item.start()), "Menu entry"))
    for m in re.finditer(r"StringResource\s+\w+\[\]\s*=\s*\{", text_nc):
        body_end = closing(text_nc, m.end() - 1)
        for item in re.finditer(r"\{\s*(\w+(?:\s*\+\s*\d+)?)\s*,\s*((?:" + LITERAL + r"\s*)+)\}", text_nc[m.end():body_end]):
            # Tooltips are numbered after their controls; messages are named IDS_ (IDS_MONDAY + 1).
            found.append((joined(item[2]), line_of(text, m.end() + item.start()),
                          "Tooltip" if item[1].isdigit() else "Message"))
    # A caption without letters ("<", ">>", "%s (%s, %s)") reads the same in every language.
    return [f for f in found if re.search(r"[A-Za-z]", re.sub(r"%[-+ #0-9.]*[a-zA-Z]", "", f[0]))]


def templates_pot():
    entries = {}
    for path in sorted((ROOT / "res").glob("*.cpp")):
        for caption, line, comment in template_texts(path):
            refs, comments = entries.setdefault(caption, ([], set()))
            refs.append(f"{path.relative_to(ROOT)}:{line}")
            if comment:
                comments.add(comment)
    out = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for caption, (refs, comments) in entries.items():
        out += [f"#. {c}" for c in sorted(comments)]
        out += ["#: " + " ".join(refs)]
        if re.search(r"%[-+ #0-9.]*[a-zA-Z]", caption.replace("%%", "")):
            out += ["#, c-format"]
        out += [f'msgid "{caption}"', 'msgstr ""', ""]
    return "\n".join(out)


def run(*args):
    subprocess.run(args, check=True, cwd=ROOT)


def make_pot():
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        sources = sorted(str(p.relative_to(ROOT)) for d in CODE_DIRS for p in (ROOT / d).rglob("*")
                         if p.suffix in (".cpp", ".h"))
        common = ["--from-code=UTF-8", "--add-comments=TRANSLATORS:", "--sort-by-file", "--no-wrap"]
        run("xgettext", *common, "--language=C++", "--keyword=Tr", "--keyword=TrF", "--keyword=TrNF:1,2",
            "--keyword=TR_NOOP", "--flag=TrF:1:c-format", "--flag=TrNF:1:c-format", "--flag=TrNF:2:c-format",
            "-o", str(tmp / "code.pot"), *sources)
        run("xgettext", *common, "--language=Desktop", "-o", str(tmp / "desktop.pot"),
            "data/org.tumo.Tumo.desktop.in")
        run("xgettext", *common, "--its=/usr/share/gettext/its/metainfo.its", "-o", str(tmp / "metainfo.pot"),
            "data/org.tumo.Tumo.metainfo.xml")
        # The man pages, paragraph by paragraph, as po4a-translate looks them up.
        subprocess.run(["po4a-updatepo", "-f", "man", "-m", "data/tumo.1.in", "-m", "data/tumo-verses.1",
                        "-p", str(tmp / "man.pot"), "-M", "UTF-8", "--wrap-po", "no"],
                       check=True, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        (tmp / "templates.pot").write_text(templates_pot(), encoding="utf-8")
        run("msgcat", "--use-first", "--no-wrap", "--sort-by-file", "-o", str(tmp / "all.pot"),
            str(tmp / "templates.pot"), str(tmp / "code.pot"), str(tmp / "desktop.pot"), str(tmp / "metainfo.pot"),
            str(tmp / "man.pot"))
        pot = (tmp / "all.pot").read_text(encoding="utf-8")
    header = ("# The texts of Tumo, for translators. Made by po/update-pot.py; do not edit.\n"
              'msgid ""\nmsgstr ""\n'
              '"Project-Id-Version: Tumo 1.0\\n"\n'
              '"Language: \\n"\n'
              '"MIME-Version: 1.0\\n"\n'
              '"Content-Type: text/plain; charset=UTF-8\\n"\n'
              '"Content-Transfer-Encoding: 8bit\\n"\n'
              '"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"\n')
    body = pot.split("\n\n", 1)[1]
    return header + "\n" + body


def without_places(pot):
    """The template's lines but the places ("#: file:line"), which move with every edit of the code."""
    return [line for line in pot.splitlines(True) if not line.startswith("#:")]


def main():
    pot = make_pot()
    if sys.argv[1:] == ["--check"]:
        current = without_places(POT.read_text(encoding="utf-8") if POT.exists() else "")
        if current == without_places(pot):
            return 0
        sys.stdout.writelines(difflib.unified_diff(current, without_places(pot),
                                                   "po/tumo.pot", "from the sources"))
        print("po/tumo.pot is not current: run po/update-pot.py", file=sys.stderr)
        return 1
    POT.write_text(pot, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
