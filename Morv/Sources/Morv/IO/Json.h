// The platform's small JSON reader: objects, arrays, strings without escapes, non-negative whole
// numbers, true and false. Errors are std::runtime_error with the reader's messages.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Json {

// A value; each accessor of the base throws an error with an empty message, so asking a value
// of the wrong kind is an error.
class Value {
public:
    virtual ~Value() = default;
    virtual Value* at(std::int32_t index);
    virtual std::int32_t size();
    // The value under key, or nullptr when absent.
    virtual Value* get(const std::string& key);
    virtual std::string string();
    virtual std::int32_t number();
};

class Array : public Value {
public:
    // Throws "Index out of range" outside 0 .. size()-1.
    Value* at(std::int32_t index) override;
    std::int32_t size() override;
    std::vector<std::unique_ptr<Value>> elements;
};

class Object : public Value {
public:
    Value* get(const std::string& key) override;
    std::map<std::string, std::unique_ptr<Value>> members;
};

class String : public Value {
public:
    explicit String(std::string value) : text(std::move(value)) {}
    std::string string() override;
    std::string text;
};

class Number : public Value {
public:
    explicit Number(std::int32_t number) : value(number) {}
    std::int32_t number() override;
    std::int32_t value;
};

class True : public Value {};
class False : public Value {};

// The root value of text; whatever follows it is ignored. The caller owns the tree.
std::unique_ptr<Value> parse(const std::string& text);

}  // namespace Json
