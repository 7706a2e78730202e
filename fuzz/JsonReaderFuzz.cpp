// The platform's small JSON reader on arbitrary text: a value tree or one of its errors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "Morv/IO/Json.h"

namespace {

// Every accessor the bootstrap uses, on every value of the tree.
void walk(Json::Value& value) {
    if (auto* array = dynamic_cast<Json::Array*>(&value)) {
        for (std::int32_t i = 0; i < array->size(); ++i) walk(*array->at(i));
    } else if (auto* object = dynamic_cast<Json::Object*>(&value)) {
        for (auto& [key, member] : object->members) {
            if (object->get(key) != member.get()) __builtin_trap();
            walk(*member);
        }
    } else if (auto* string = dynamic_cast<Json::String*>(&value)) {
        (void)string->string();
    } else if (auto* number = dynamic_cast<Json::Number*>(&value)) {
        if (number->number() < 0) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Json::Value> root;
    try {
        root = Json::parse(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (root == nullptr) __builtin_trap();
    walk(*root);
    return 0;
}
