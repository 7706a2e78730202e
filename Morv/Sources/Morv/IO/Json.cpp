/*
 * Parses JSON text into a tree of Value objects. A Tokenizer reads one token ahead: next replaces
 * the current token, and parseValue, parseArray and parseObject each start on the token they
 * handle and return having moved past it, recursing for nested containers. Runs of whitespace
 * become a single token, so each step skips at most one. The Value base answers every accessor
 * with an exception, and each concrete kind overrides only the accessors it supports.
 */
#include "Morv/IO/Json.h"

#include <stdexcept>

namespace Json {

namespace {

// One token of the text; each kind answers yes only to its own question.
class Token {
public:
    virtual ~Token() = default;
    virtual bool isArrayStart() const { return false; }
    virtual bool isArrayEnd() const { return false; }
    virtual bool isObjectStart() const { return false; }
    virtual bool isObjectEnd() const { return false; }
    virtual bool isWhitespace() const { return false; }
    virtual bool isComma() const { return false; }
    virtual bool isColon() const { return false; }
    virtual bool isString() const { return false; }
    virtual bool isNumber() const { return false; }
    virtual bool isBoolean() const { return false; }
    virtual bool isTrue() const { return false; }
    virtual bool isFalse() const { return false; }
    virtual bool isEnd() const { return false; }
};

namespace tokens {
class Whitespace : public Token {
    bool isWhitespace() const override { return true; }
};
class Number : public Token {
public:
    explicit Number(std::int32_t number) : value(number) {}
    bool isNumber() const override { return true; }
    std::int32_t value;
};
class String : public Token {
public:
    explicit String(std::string content) : text(std::move(content)) {}
    bool isString() const override { return true; }
    std::string text;
};
class True : public Token {
    bool isBoolean() const override { return true; }
    bool isTrue() const override { return true; }
};
class False : public Token {
    bool isBoolean() const override { return true; }
    bool isFalse() const override { return true; }
};
class ArrayStart : public Token {
    bool isArrayStart() const override { return true; }
};
class ArrayEnd : public Token {
    bool isArrayEnd() const override { return true; }
};
class ObjectStart : public Token {
    bool isObjectStart() const override { return true; }
};
class ObjectEnd : public Token {
    bool isObjectEnd() const override { return true; }
};
class Komma : public Token {
    bool isComma() const override { return true; }
};
class Colon : public Token {
    bool isColon() const override { return true; }
};
class End : public Token {
    bool isEnd() const override { return true; }
};
}  // namespace tokens

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

class Tokenizer {
public:
    explicit Tokenizer(const std::string& input) : text(input) {}

    void next() { token = read(); }

    std::unique_ptr<Value> parseValue() {
        if (token->isWhitespace()) next();
        if (token->isArrayStart() || token->isObjectStart()) {
            // Nesting deeper than any project file needs would only exhaust the stack.
            if (depth >= maxDepth) throw std::runtime_error("Unexpected token");
            // depth counts the containers open now, so 256 nested levels pass and the 257th
            // throws; it drops again as each container returns.
            ++depth;
            auto value = token->isArrayStart() ? parseArray() : parseObject();
            --depth;
            return value;
        }
        std::unique_ptr<Value> value;
        if (token->isString()) {
            value = std::make_unique<Json::String>(static_cast<tokens::String&>(*token).text);
        } else if (token->isNumber()) {
            value = std::make_unique<Json::Number>(static_cast<tokens::Number&>(*token).value);
        } else if (token->isTrue()) {
            value = std::make_unique<Json::True>();
        } else if (token->isFalse()) {
            value = std::make_unique<Json::False>();
        } else {
            // The End token is also reached here, so text that stops where a value is due, such as
            // [1, throws at this point.
            throw std::runtime_error("Unexpected token");
        }
        // A scalar is a single token, so moving one token on leaves the token after the value
        // current for the caller.
        next();
        return value;
    }

private:
    std::unique_ptr<Value> parseObject() {
        auto object = std::make_unique<Object>();
        next();
        for (;;) {
            if (token->isWhitespace()) next();
            if (token->isObjectEnd()) {
                next();
                return object;
            }
            if (!token->isString()) throw std::runtime_error("Unexpected token");
            std::string key = static_cast<tokens::String&>(*token).text;
            next();
            if (token->isWhitespace()) next();
            next();  // the colon, taken on trust
            if (token->isWhitespace()) next();
            // Assigning through the key keeps the last value when a key repeats, so {"a":1,"a":2}
            // holds 2.
            object->members[key] = parseValue();
            if (token->isWhitespace()) next();
            // The comma is taken when present, and the loop then expects a key or the closing
            // brace.
            if (token->isComma()) next();
        }
    }

    std::unique_ptr<Value> parseArray() {
        auto array = std::make_unique<Array>();
        next();
        for (;;) {
            if (token->isWhitespace()) next();
            if (token->isArrayEnd()) {
                next();
                return array;
            }
            array->elements.push_back(parseValue());
            if (token->isWhitespace()) next();
            // A comma is taken when present, so [1 2] yields the same two elements as [1,2];
            // running out of text before the closing bracket reaches parseValue with the End
            // token, which throws.
            if (token->isComma()) next();
        }
    }

    bool literal(const char* rest) {
        // Advances position over each matched character; on a mismatch or at the end of the text
        // it stops, and the caller throws.
        for (; *rest != '\0'; ++rest, ++position) {
            if (position >= text.size() || text[position] != *rest) return false;
        }
        return true;
    }

    std::unique_ptr<Token> read() {
        if (position >= text.size()) return std::make_unique<tokens::End>();
        const char c = text[position];
        if (isSpace(c)) {
            while (position < text.size() && isSpace(text[position])) ++position;
            return std::make_unique<tokens::Whitespace>();
        }
        if (isDigit(c)) {
            // Only the digits before the first dot count: 12.75 reads as 12, and 99999999999
            // clamps to 2147483647, since value is held in 64 bits and capped after each digit.
            std::int64_t value = 0;
            bool fraction = false;
            for (; position < text.size() && (isDigit(text[position]) || text[position] == '.');
                 ++position) {
                if (text[position] == '.') fraction = true;
                if (fraction) continue;
                value = value * 10 + (text[position] - '0');
                if (value > INT32_MAX) value = INT32_MAX;
            }
            return std::make_unique<tokens::Number>(static_cast<std::int32_t>(value));
        }
        // Every other token is one character, or a literal or string that starts with one, so
        // position moves past that character before the switch.
        ++position;
        switch (c) {
            case 't':
                if (!literal("rue")) throw std::runtime_error("Could not parse 'true'");
                return std::make_unique<tokens::True>();
            case 'f':
                if (!literal("alse")) throw std::runtime_error("Could not parse 'false'");
                return std::make_unique<tokens::False>();
            case '"': {
                // Strings have no escapes: the text runs to the next quote, or to the end of the
                // input when there is none. Example: "ab" yields ab, with position just after the
                // closing quote.
                const std::size_t close = text.find('"', position);
                const std::size_t end = close == std::string::npos ? text.size() : close;
                auto string =
                    std::make_unique<tokens::String>(text.substr(position, end - position));
                position = close == std::string::npos ? end : end + 1;
                return string;
            }
            case '[':
                return std::make_unique<tokens::ArrayStart>();
            case ']':
                return std::make_unique<tokens::ArrayEnd>();
            case '{':
                return std::make_unique<tokens::ObjectStart>();
            case '}':
                return std::make_unique<tokens::ObjectEnd>();
            case ',':
                return std::make_unique<tokens::Komma>();
            case ':':
                return std::make_unique<tokens::Colon>();
            default:
                throw std::runtime_error("Parse error");
        }
    }

    static constexpr int maxDepth = 256;

    // text is only referenced; the tokenizer in parse lives no longer than the call, while the
    // caller's string is still alive.
    const std::string& text;
    std::size_t position = 0;
    int depth = 0;

public:
    std::unique_ptr<Token> token;
};

}  // namespace

Value* Value::at(std::int32_t) {
    throw std::runtime_error("");
}
std::int32_t Value::size() {
    throw std::runtime_error("");
}
Value* Value::get(const std::string&) {
    throw std::runtime_error("");
}
std::string Value::string() {
    throw std::runtime_error("");
}
std::int32_t Value::number() {
    throw std::runtime_error("");
}

Value* Array::at(std::int32_t index) {
    // Example: with three elements, indices 0 to 2 are returned, while 3 or -1 throws.
    if (index < 0 || index >= size()) throw std::runtime_error("Index out of range");
    return elements[static_cast<std::size_t>(index)].get();
}

std::int32_t Array::size() {
    return static_cast<std::int32_t>(elements.size());
}

Value* Object::get(const std::string& key) {
    auto found = members.find(key);
    // A missing key yields nullptr rather than an exception, unlike the base class.
    return found == members.end() ? nullptr : found->second.get();
}

std::string String::string() {
    return text;
}

std::int32_t Number::number() {
    return value;
}

std::unique_ptr<Value> parse(const std::string& text) {
    Tokenizer tokenizer(text);
    // Loads the first token, which parseValue expects to be current; parseValue reads one value
    // and leaves any text after it unread.
    tokenizer.next();
    return tokenizer.parseValue();
}

}  // namespace Json
