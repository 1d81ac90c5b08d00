#pragma once
// The search settings of an element written in the layout language: the automatic texts that
// run before the user's own code.
#include "MorvathStudio/ElementReference.h"
#include "teppaobj/CUnicodeString.h"

class CElement;

// A reference as the layout language names it: the element's path below its layout
// alternative, each repeatable group followed by its instance specifier unless it is the
// current instance ("Items.LastFound.Row.Amount"). A first name the language uses for a word
// of its own is reached through "Layout.".
TObj::CUnicodeString CodeReferenceText(const CElementReference& reference);
// Whether the layout language gives `name` a meaning of its own.
bool IsLayoutLanguageWord(const TObj::CUnicodeString& name);
// The absolute search areas (while in force), relations, nearest condition and excluded
// elements of `element`, one statement a line.
TObj::CUnicodeString AutoPreSearchText(const CElement& element);
// What the settings of `element` require of a hypothesis found: the size limits of image
// objects.
TObj::CUnicodeString AutoPostSearchText(const CElement& element);
