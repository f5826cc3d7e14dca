// The program's texts in the user's language, through gettext (text domain "tumo").
//
// Every text a user reads is written in English in the sources and looked up here: the
// resource layer looks up the templates, menus and string table; code writes Tr("...") for a
// plain text, TrF for a text with placeholders and TrNF where a number decides the form.
// scripts/update-pot.py gathers them into po/tumo.pot. A text with no translation stays as written.
#pragma once

#include <string>
#include <vector>

#include "cstring.h"

// Sets the locale from the environment (numbers stay in the C form, so settings and verse
// files read and write the same everywhere) and binds the catalogs: those of the build tree for
// a binary run from it, else those installed beside the binary's prefix.
void InitTranslations();

// The folder the catalogs are read from (its LL/LC_MESSAGES/tumo.mo).
const char* TranslationsFolder();

// The translation of text; null and "" as they are.
const char* Tr(const char* text);
// Tr(format), then printf.
CString TrF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The singular or plural form for n (as the language counts), then printf.
CString TrNF(const char* singular, const char* plural, unsigned long n, ...) __attribute__((format(printf, 2, 4)));

// Marks a text for the template where it is declared; Tr() looks it up where it is shown.
#define TR_NOOP(text) text

// The user's languages as gettext takes them, first choice first, each as LL_CC and then LL
// ("de_AT", "de"); empty under the C locale, whose texts are the English ones.
std::vector<std::string> TrLanguages();

// True when the user's language is written right to left (its catalog says so).
bool TrRightToLeft();
