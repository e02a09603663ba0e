/*
 * Turns GraphQL text into a Document tree in one forward pass, without backtracking. The Lexer
 * cuts the text into tokens on demand, and the Parser holds one token of lookahead and descends
 * recursively from operations through fields to values. Positions travel from the lexer in each
 * token and end up in the tree or in a SyntaxError, which is how any malformed input is reported.
 * The tree owns copies of its strings, so it may outlive the source text.
 */
#include "service/graphql_document.h"

#include <cctype>

namespace golf::service::graphql {
namespace {

// This limit is shared by selection sets, list types, list values and object values, since they
// all count on the same depth_. The 32nd open level is accepted and the 33rd is refused.
constexpr int kMaxDepth = 32;

enum class TokenKind { End, Punct, Name, Int, Float, String };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  Location location;
};

// Works on a view, so the source text must stay alive while tokens are being read. pos_, line_ and
// column_ have to move together, which is why the scanning code steps through Advance.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {
    // A UTF-8 byte order mark is skipped without touching column_, so the first visible character
    // is still at column 1.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  // Returns the next token, and at the end of the text an End token each time it is called. The
  // location is taken after the ignored characters, so it marks the token's first character.
  Token Next() {
    SkipIgnored();
    Token t;
    t.location = Here();
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_];
    if (text_.substr(pos_, 3) == "...") {
      Advance(3);
      t.kind = TokenKind::Punct;
      t.text = "...";
      return t;
    }
    if (std::string_view("!$()=:@[]{}|&").find(c) != std::string_view::npos) {
      Advance(1);
      t.kind = TokenKind::Punct;
      t.text = std::string(1, c);
      return t;
    }
    // The cast is needed because isalpha and isdigit are undefined for negative values, which a
    // plain char can hold for bytes of 0x80 and above.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) Advance(1);
      t.kind = TokenKind::Name;
      t.text = std::string(text_.substr(start, pos_ - start));
      return t;
    }
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return Number(t);
    if (c == '"') return String(t);
    throw SyntaxError(std::string("Invalid Syntax : unexpected character '") + c + "'", t.location);
  }

 private:
  Location Here() const { return {line_, column_}; }

  // Columns count bytes: a two-byte UTF-8 character moves the column by 2. The bounds test in the
  // loop keeps pos_ from passing the end of the text.
  void Advance(std::size_t n) {
    for (std::size_t i = 0; i < n && pos_ < text_.size(); ++i, ++pos_) {
      if (text_[pos_] == '\n') {
        ++line_;
        column_ = 1;
      } else {
        ++column_;
      }
    }
  }

  // Commas are skipped like blanks, so "a, b" and "a b" give the same tokens. A comment stops
  // before its line break, which the next round consumes and counts.
  void SkipIgnored() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
        Advance(1);
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') Advance(1);
      } else {
        break;
      }
    }
  }

  bool Digit() const { return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])); }

  // Keeps the number as written and leaves the conversion to the user of the tree. A fraction or
  // an exponent makes it a Float: 12 is an Int, while 12.0 and 12e3 are Floats. The token passed
  // in already carries the start location, which the errors report.
  Token Number(Token t) {
    std::size_t start = pos_;
    if (text_[pos_] == '-') Advance(1);
    if (!Digit()) throw SyntaxError("Invalid Syntax : a number needs digits", t.location);
    // A leading zero must stand alone, so 0 and 0.5 pass and 007 is refused. Digit above has
    // already ensured that pos_ is inside the text.
    if (text_[pos_] == '0') {
      Advance(1);
      if (Digit()) throw SyntaxError("Invalid Syntax : a number may not start with 0", t.location);
    } else {
      while (Digit()) Advance(1);
    }
    t.kind = TokenKind::Int;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      Advance(1);
      if (!Digit()) throw SyntaxError("Invalid Syntax : a fraction needs digits", t.location);
      while (Digit()) Advance(1);
      t.kind = TokenKind::Float;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      Advance(1);
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) Advance(1);
      if (!Digit()) throw SyntaxError("Invalid Syntax : an exponent needs digits", t.location);
      while (Digit()) Advance(1);
      t.kind = TokenKind::Float;
    }
    if (pos_ < text_.size() && (std::isalpha(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      throw SyntaxError("Invalid Syntax : a name may not follow a number directly", t.location);
    }
    t.text = std::string(text_.substr(start, pos_ - start));
    return t;
  }

  // Writes a code point as one to four UTF-8 bytes, six bits in each continuation byte. For 0xE9
  // the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // Reads exactly four hex digits, shifting the earlier ones up by four bits each time: "00e9"
  // goes through 0, 0, 0xE and ends as 0xE9. The error points to the start of the string, passed
  // as where.
  unsigned Hex4(Location where) {
    if (pos_ + 4 > text_.size()) throw SyntaxError("Invalid Syntax : bad \\u escape", where);
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      char h = text_[pos_];
      code <<= 4;
      if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
      else throw SyntaxError("Invalid Syntax : bad \\u escape", where);
      Advance(1);
    }
    return code;
  }

  Token String(Token t) {
    t.kind = TokenKind::String;
    // The triple quote must be tested before the single one; otherwise it would be read as an
    // empty string followed by another quote.
    if (text_.substr(pos_, 3) == "\"\"\"") return BlockString(t);
    Advance(1);
    std::string out;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') {
        throw SyntaxError("Invalid Syntax : unterminated string", t.location);
      }
      char c = text_[pos_];
      if (c == '"') {
        Advance(1);
        break;
      }
      if (c != '\\') {
        out.push_back(c);
        Advance(1);
        continue;
      }
      Advance(1);
      if (pos_ >= text_.size()) throw SyntaxError("Invalid Syntax : unterminated string", t.location);
      char e = text_[pos_];
      Advance(1);
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          unsigned code = Hex4(t.location);
          if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
            Advance(2);
            unsigned low = Hex4(t.location);
            if (low < 0xDC00 || low > 0xDFFF) throw SyntaxError("Invalid Syntax : bad surrogate pair", t.location);
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xD800 && code <= 0xDFFF) {
            throw SyntaxError("Invalid Syntax : lone surrogate", t.location);
          }
          AppendUtf8(out, code);
          break;
        }
        default: throw SyntaxError(std::string("Invalid Syntax : bad escape \\") + e, t.location);
      }
    }
    t.text = std::move(out);
    return t;
  }

  // Content is kept as written, line breaks and indentation included, and backslashes are ordinary
  // characters here except directly before three quotes.
  Token BlockString(Token t) {
    Advance(3);
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) throw SyntaxError("Invalid Syntax : unterminated block string", t.location);
      if (text_.substr(pos_, 3) == "\"\"\"") {
        Advance(3);
        break;
      }
      // The four characters are consumed together, because stepping over the backslash alone would
      // let the three quotes end the string.
      if (text_.substr(pos_, 4) == "\\\"\"\"") {
        out += "\"\"\"";
        Advance(4);
        continue;
      }
      out.push_back(text_[pos_]);
      Advance(1);
    }
    t.text = std::move(out);
    return t;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// current_ is the token that has been read but not yet consumed. Each parse method starts with it
// on the first token of its construct and leaves it on the first token after. The constructor
// reads a token, so it can already throw SyntaxError.
class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) { current_ = lexer_.Next(); }

  Document ParseDocument() {
    Document doc;
    if (current_.kind == TokenKind::End) throw SyntaxError("Invalid Syntax : the document is empty", current_.location);
    while (current_.kind != TokenKind::End) doc.operations.push_back(ParseOperation());
    return doc;
  }

 private:
  [[noreturn]] void Unexpected() const {
    std::string what = current_.kind == TokenKind::End ? "<EOF>" : current_.text;
    throw SyntaxError("Invalid Syntax : offending token '" + what + "' at line " + std::to_string(current_.location.line) +
                          " column " + std::to_string(current_.location.column),
                      current_.location);
  }

  // The kind is compared too, so a string whose content is "{" is not mistaken for a brace.
  bool IsPunct(const char* p) const { return current_.kind == TokenKind::Punct && current_.text == p; }

  void Expect(const char* p) {
    if (!IsPunct(p)) Unexpected();
    current_ = lexer_.Next();
  }

  std::string ExpectName() {
    if (current_.kind != TokenKind::Name) Unexpected();
    std::string name = current_.text;
    current_ = lexer_.Next();
    return name;
  }

  // Pair each call with a --depth_ once the construct is closed. A throw skips the decrement,
  // which does no harm because the exception ends the whole parse.
  void Enter(Location where) {
    if (++depth_ > kMaxDepth) throw SyntaxError("Invalid Syntax : the document nests too deeply", where);
  }

  Operation ParseOperation() {
    Operation op;
    op.location = current_.location;
    // A bare selection set is the short form of an unnamed query, so { a } gives kind "query" and
    // an empty name.
    if (IsPunct("{")) {
      op.kind = "query";
      op.selections = ParseSelectionSet();
      return op;
    }
    if (current_.kind != TokenKind::Name) Unexpected();
    if (current_.text == "fragment") {
      throw SyntaxError("Invalid Syntax : fragments are not supported by this API", current_.location);
    }
    if (current_.text != "query" && current_.text != "mutation" && current_.text != "subscription") Unexpected();
    op.kind = ExpectName();
    if (current_.kind == TokenKind::Name) op.name = ExpectName();
    if (IsPunct("(")) {
      Expect("(");
      while (!IsPunct(")")) op.variables.push_back(ParseVariableDefinition());
      Expect(")");
    }
    if (IsPunct("@")) throw SyntaxError("Invalid Syntax : directives are not supported by this API", current_.location);
    op.selections = ParseSelectionSet();
    return op;
  }

  VariableDefinition ParseVariableDefinition() {
    VariableDefinition v;
    Expect("$");
    v.name = ExpectName();
    Expect(":");
    v.type = ParseType();
    if (IsPunct("=")) {
      Expect("=");
      v.hasDefault = true;
      v.defaultValue = ParseValue(true);
    }
    return v;
  }

  // Rebuilds the type from its tokens without blanks, so "[ String ! ]" becomes "[String!]" and
  // can be compared as text.
  std::string ParseType() {
    std::string type;
    if (IsPunct("[")) {
      Enter(current_.location);
      Expect("[");
      type = "[" + ParseType() + "]";
      Expect("]");
      --depth_;
    } else {
      type = ExpectName();
    }
    if (IsPunct("!")) {
      Expect("!");
      type += "!";
    }
    return type;
  }

  std::vector<Field> ParseSelectionSet() {
    Enter(current_.location);
    Expect("{");
    std::vector<Field> fields;
    while (!IsPunct("}")) {
      if (IsPunct("...")) throw SyntaxError("Invalid Syntax : fragments are not supported by this API", current_.location);
      fields.push_back(ParseField());
    }
    // An empty set is an error. The closing brace is still the current token at this point, so the
    // message names it.
    if (fields.empty()) Unexpected();
    Expect("}");
    --depth_;
    return fields;
  }

  Field ParseField() {
    Field f;
    f.location = current_.location;
    f.name = ExpectName();
    if (IsPunct(":")) {
      Expect(":");
      // Whether the first name is an alias is known only when a colon follows. For "me: profile"
      // the name read first moves to alias and "profile" becomes the name.
      f.alias = std::move(f.name);
      f.name = ExpectName();
    }
    if (IsPunct("(")) {
      Expect("(");
      while (!IsPunct(")")) {
        Argument a;
        a.location = current_.location;
        a.name = ExpectName();
        Expect(":");
        a.value = ParseValue(false);
        f.arguments.push_back(std::move(a));
      }
      if (f.arguments.empty()) Unexpected();
      Expect(")");
    }
    if (IsPunct("@")) throw SyntaxError("Invalid Syntax : directives are not supported by this API", current_.location);
    if (IsPunct("{")) {
      f.hasSelectionSet = true;
      f.selections = ParseSelectionSet();
    }
    return f;
  }

  // With constant set, as for variable defaults, "$" is refused at any depth because the flag is
  // handed down to list items and object members. A default therefore cannot refer to another
  // variable.
  Value ParseValue(bool constant) {
    Value v;
    switch (current_.kind) {
      case TokenKind::Int: v.kind = Value::Kind::Int; v.text = current_.text; current_ = lexer_.Next(); return v;
      case TokenKind::Float: v.kind = Value::Kind::Float; v.text = current_.text; current_ = lexer_.Next(); return v;
      case TokenKind::String: v.kind = Value::Kind::String; v.text = current_.text; current_ = lexer_.Next(); return v;
      case TokenKind::Name:
        if (current_.text == "true" || current_.text == "false") {
          v.kind = Value::Kind::Boolean;
          v.boolean = current_.text == "true";
        } else if (current_.text == "null") {
          v.kind = Value::Kind::Null;
        } else {
          v.kind = Value::Kind::Enum;
          v.text = current_.text;
        }
        current_ = lexer_.Next();
        return v;
      case TokenKind::Punct:
        if (IsPunct("$") && !constant) {
          Expect("$");
          v.kind = Value::Kind::Variable;
          v.text = ExpectName();
          return v;
        }
        if (IsPunct("[")) {
          Enter(current_.location);
          Expect("[");
          v.kind = Value::Kind::List;
          while (!IsPunct("]")) v.items.push_back(ParseValue(constant));
          Expect("]");
          --depth_;
          return v;
        }
        if (IsPunct("{")) {
          Enter(current_.location);
          Expect("{");
          v.kind = Value::Kind::Object;
          while (!IsPunct("}")) {
            // A key and its value are added in step, so keys[i] belongs to items[i]. Repeated keys
            // are kept here and are left to the user of the tree.
            v.keys.push_back(ExpectName());
            Expect(":");
            v.items.push_back(ParseValue(constant));
          }
          Expect("}");
          --depth_;
          return v;
        }
        Unexpected();
      case TokenKind::End: Unexpected();
    }
    Unexpected();
  }

  Lexer lexer_;
  Token current_;
  int depth_ = 0;
};

}  // namespace

// The parser is a temporary used for one text, so depth and position start fresh on each call.
Document Parse(std::string_view text) { return Parser(text).ParseDocument(); }

}  // namespace golf::service::graphql
