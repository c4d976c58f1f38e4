// TFormParser: turns the text of a form description into a tree of objects, properties and values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A value as written, before anyone knows which property it is for.
struct TFormValue {
    enum TKind : std::uint8_t { fvInteger, fvIdent, fvString, fvSet };
    TKind Kind = fvInteger;
    std::int64_t Integer = 0;
    // The identifier or the string (UTF-8, quotes and character codes resolved).
    std::string Text;
    // The identifiers of a set.
    std::vector<std::string> Items;
};

struct TFormProperty {
    std::string Name; // may be a path: Font.Name
    TFormValue Value;
    int Line = 0;
};

struct TFormObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// The grammar, with `//` and `{ }` comments anywhere between items:
//
//     object Name: TClass
//       Property = value        integer (-12, $1F), identifier, 'string', [set, items]
//       Font.Name = 'Arial'     a path to a sub-property
//       object Child: TClass ... end
//     end
//
// A string is one or more pieces written together: 'text' (a doubled quote stands for one) and
// #code (a character by its code point, so line breaks can be written). Keywords and identifiers
// are ASCII; strings hold UTF-8. A syntax error throws EFormError with the line and the token.
class TFormParser {
public:
    TFormParser(std::string_view text, std::string fileName);

    // The one root object of the description; anything after its `end` is an error.
    TFormObject Parse();

    // How deep objects may nest, so that no description can exhaust the stack.
    static constexpr int MaxDepth = 64;

private:
    enum TToken : std::uint8_t { tkEnd, tkIdent, tkInteger, tkString, tkSymbol };

    void Next();
    void SkipSpaceAndComments();
    void ReadString();
    std::int64_t ReadNumber(int base);
    TFormObject ParseObject(int depth);
    TFormProperty ParseProperty();
    TFormValue ParseValue();
    std::string ExpectIdent(std::string_view what);
    void ExpectSymbol(char symbol);
    bool AtKeyword(std::string_view keyword) const;
    [[noreturn]] void Fail(const std::string& what, const std::string& item) const;
    [[noreturn]] void FailAtToken(const std::string& what) const;

    std::string_view FText;
    std::string FFileName;
    std::size_t FPos = 0;
    int FLine = 1;
    // The current token.
    TToken FToken = tkEnd;
    std::string FTokenText;
    std::int64_t FTokenInteger = 0;
    int FTokenLine = 1;
};
