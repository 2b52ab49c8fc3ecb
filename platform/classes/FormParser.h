#pragma once
// Form descriptions: text -> tree.
//
// Grammar (EBNF; keywords are case-insensitive, blanks, tabs and line breaks separate tokens):
//
//   description = object .
//   object      = ( "object" | "inherited" | "inline" ) [ ident ":" ] ident
//                 { property } { object } "end" .
//   property    = ident { "." ident } "=" value .
//   value       = integer | float | string | ident | set | list | collection | binary .
//   integer     = [ "-" ] ( digit { digit } | "$" hexdigit { hexdigit } ) .
//   float       = [ "-" ] digit { digit } ( "." digit { digit } [ exponent ] | exponent ) .
//   exponent    = ( "e" | "E" ) [ "+" | "-" ] digit { digit } .
//   string      = piece { "+" piece } .
//   piece       = ( quoted | code ) { quoted | code } .       (no blank between the parts of a piece)
//   quoted      = "'" { any character but "'" or a line break | "''" } "'" .
//   code        = "#" ( digit { digit } | "$" hexdigit { hexdigit } ) .
//   ident       = ( letter | "_" ) { letter | digit | "_" } .
//   set         = "[" [ element { "," element } ] "]" .
//   element     = ident | integer .
//   list        = "(" { value } ")" .
//   collection  = "<" { "item" { property } "end" } ">" .
//   binary      = "{" { hexdigit hexdigit } "}" .             (blanks and line breaks allowed between pairs)
//
// Quoted text is taken as UTF-8; a code is a UTF-16 unit (a surrogate pair makes one character, a lone
// surrogate gives U+FFFD) and is stored as UTF-8. A UTF-8 byte-order mark at the start is skipped.
// Every error raises EParserError "<file>(<line>): <message>", or, inside a property,
// "<file>(<line>): Error reading <object>.<property>: <message>" (an item of a collection as "Columns[2]").

#include "platform/rtl/Exceptions.h"

#include <vector>

ZV_EXCEPTION_CLASS(EParserError, Exception);

enum class TFormValueKind { Integer, Float, String, Ident, Set, List, Collection, Binary };

struct TFormProperty;

struct TFormCollectionItem {
    int Line = 0;
    std::vector<TFormProperty> Properties;
};

struct TFormValue {
    TFormValueKind Kind = TFormValueKind::Integer;
    int Line = 0;
    Int64 Integer = 0;                                 // Integer
    Extended Float = 0;                                // Float
    AnsiString Text;                                   // String (UTF-8), Ident, Float (as written)
    std::vector<AnsiString> Elements;                  // Set, as written
    std::vector<TFormValue> Items;                     // List
    std::vector<TFormCollectionItem> CollectionItems;  // Collection
    std::vector<Byte> Data;                            // Binary
};

struct TFormProperty {
    AnsiString Name;  // dotted path as written: "Font.Style"
    int Line = 0;
    TFormValue Value;
};

enum class TFormObjectKind { Object, Inherited, Inline };

struct TFormObject {
    TFormObjectKind Kind = TFormObjectKind::Object;
    AnsiString Name;  // empty when the description gives none
    AnsiString ClassName;
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// Parses one description; FileName only names the source in error messages.
TFormObject ParseFormDescription(const AnsiString& Text, const AnsiString& FileName);

// The same tree from a binary component stream: "TPF0", then the object (an optional prefix byte 0xF0 | flags,
// class name, name, properties, children), every value after its type byte. The strings of the single-byte
// kinds are Windows-1252; a collection item's order number is skipped. A malformed or truncated stream
// raises EParserError "<file>: <message>".
TFormObject ParseBinaryFormDescription(const std::vector<Byte>& Data, const AnsiString& FileName);
