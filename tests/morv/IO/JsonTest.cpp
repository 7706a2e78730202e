/*
 * Tests a JSON reader and a file reader. dump turns a parsed tree back into compact text by trying
 * each node kind with dynamic_cast. read wraps parse so every table case compares one string:
 * either the tree or the error message. Other tests check that accessors throw when called on the
 * wrong kind or with an index out of range. The FileReader tests cover partial reads, readAll and
 * seek, open refusals each printed as one line, and the process exit on a missing file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Morv/IO/FileReader.h"
#include "Morv/IO/Json.h"
#include "TempDir.h"

namespace {

// The tree as compact text; objects list their keys in the reader's byte-wise order.
std::string dump(Json::Value* value) {
    if (auto* array = dynamic_cast<Json::Array*>(value)) {
        std::string text = "[";
        for (int i = 0; i < array->size(); ++i) text += (i ? "," : "") + dump(array->at(i));
        return text + "]";
    }
    if (auto* object = dynamic_cast<Json::Object*>(value)) {
        std::string text = "{";
        // text.size() > 1 means a member already follows "{", so a comma is needed first.
        for (auto& [key, member] : object->members)
            text += (text.size() > 1 ? ",\"" : "\"") + key + "\":" + dump(member.get());
        return text + "}";
    }
    // Strings are printed raw, so a backslash read from the input comes back unchanged.
    if (auto* string = dynamic_cast<Json::String*>(value)) return "\"" + string->string() + "\"";
    // Expected texts such as "12" and "2147483647" show that number() yields a whole number, which
    // to_string prints without a fraction.
    if (auto* number = dynamic_cast<Json::Number*>(value)) return std::to_string(number->number());
    if (dynamic_cast<Json::True*>(value)) return "true";
    if (dynamic_cast<Json::False*>(value)) return "false";
    // Any node that matches none of the kinds shows as "?", so a failing case makes it visible.
    return "?";
}

// Either the dumped tree or "error: <message>".
std::string read(const std::string& text) {
    try {
        return dump(Json::parse(text).get());
    } catch (const std::runtime_error& e) {
        return std::string("error: ") + e.what();
    }
}

struct Case {
    std::string text;
    std::string expected;
};

TEST(Json, ReadsTheSubsetAndReportsItsErrors) {
    const std::string game = "{\"game\":{\"height\":600,\"name\":\"x\",\"width\":800}}";
    // Keys come out sorted ("height" before "name" before "width"), and whitespace including \r
    // and \t is skipped. Numbers drop fractions ("12.9" gives 12), stop at a second dot, and
    // saturate at 2147483647. For a duplicate key the last value wins. Text after the first value
    // is ignored. An unterminated string is accepted. Minus signs and null are parse errors. Deep
    // nesting ends in an error, not a crash.
    const Case cases[] = {
        {"{\"game\":{\"name\":\"x\",\"width\":800,\"height\":600}}", game},
        {"{\n  \"game\": {\n\t\"name\" : \"x\",\r\n    \"width\": 800,\n    \"height\": 600\n  "
         "}\n}\n",
         game},
        {"[1,2]", "[1,2]"},
        {"[ 1 , 2 ]", "[1,2]"},
        {"[\n  1,\n  2\n]", "[1,2]"},
        {"[]", "[]"},
        {"{ }", "{}"},
        {"  7", "7"},
        {"12.9", "12"},
        {"1.2.3", "1"},
        {"2147483647", "2147483647"},
        {"2147483648", "2147483647"},
        {"99999999999999999999", "2147483647"},
        {"[true,false]", "[true,false]"},
        // No escapes: the backslash is a byte and the quote after it ends the string.
        {"{\"k\":\"a\\\"}", "{\"k\":\"a\\\"}"},
        {"[\"a\\\"b\"]", "error: Parse error"},
        {"\"open", "\"open\""},
        {"{\"b\":1,\"a\":2,\"b\":3}", "{\"a\":2,\"b\":3}"},
        {"{\"a\":1}{\"b\":2}", "{\"a\":1}"},
        {"[[],{\"k\":[\"v\"]}]", "[[],{\"k\":[\"v\"]}]"},
        {"-3", "error: Parse error"},
        {"null", "error: Parse error"},
        {"[1,@]", "error: Parse error"},
        {"tru", "error: Could not parse 'true'"},
        {"[trUe]", "error: Could not parse 'true'"},
        {"fals", "error: Could not parse 'false'"},
        {"", "error: Unexpected token"},
        {"   ", "error: Unexpected token"},
        {"]", "error: Unexpected token"},
        {",", "error: Unexpected token"},
        {"[1,", "error: Unexpected token"},
        {"{\"a\":", "error: Unexpected token"},
        // A key must be a string.
        {"{1:2}", "error: Unexpected token"},
        {"{\"a\":1,true:2}", "error: Unexpected token"},
        // Nesting that would only exhaust the stack.
        {std::string(100000, '['), "error: Unexpected token"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.text), c.expected) << "text: " << c.text.substr(0, 60);
}

TEST(Json, AccessorsAnswerTheirKindOnlyAndArraysCheckTheirRange) {
    auto root = Json::parse("{\"game\":{\"name\":\"x\",\"width\":800},\"list\":[5]}");
    Json::Value* game = root->get("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->get("width")->number(), 800);
    EXPECT_EQ(game->get("name")->string(), "x");
    // get on an object returns nullptr for a missing key rather than throwing.
    EXPECT_EQ(game->get("height"), nullptr);

    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return std::string("error: ") + e.what();
        }
        // A call that returns normally yields "no error", which fails every expectation below.
        return std::string("no error");
    };
    Json::Value* list = root->get("list");
    EXPECT_EQ(list->at(0)->number(), 5);
    // Wrong-kind accessors throw runtime_error with an empty message. Only at() on an array names
    // its problem.
    EXPECT_EQ(message([&] { game->get("name")->number(); }), "error: ");
    EXPECT_EQ(message([&] { game->get("width")->string(); }), "error: ");
    EXPECT_EQ(message([&] { list->get("x"); }), "error: ");
    EXPECT_EQ(message([&] { game->at(0); }), "error: ");
    EXPECT_EQ(message([&] { game->size(); }), "error: ");
    EXPECT_EQ(message([&] { list->at(1); }), "error: Index out of range");
    EXPECT_EQ(message([&] { list->at(-1); }), "error: Index out of range");
}

TEST(FileReader, ReadAllReturnsTheWholeFileAfterPartialReads) {
    support::TempDir dir;
    const std::string name = dir.write("data.bin", std::string("abc\0def", 7)).string();
    Morv::FileReader reader(name);
    // The size counts the embedded NUL: 7 bytes.
    EXPECT_EQ(reader.size(), 7);
    char two[2];
    EXPECT_EQ(reader.read(two, 2), 2);
    EXPECT_EQ(reader.pos(), 2);
    // readAll returns all 7 bytes even though 2 were read already. The result is freed by
    // unique_ptr's array delete.
    std::unique_ptr<std::uint8_t[]> all(reader.readAll());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(all.get()), 7), std::string("abc\0def", 7));
    reader.seek(4);
    EXPECT_EQ(reader.read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "de");
    // Only "f" remains after position 6, so the read returns the 1 byte it got.
    EXPECT_EQ(reader.read(two, 2), 1);
}

// Every refusal is one line naming the file and why; a FIFO in place of a file (which would
// block a plain open until a writer came) is refused at once.
TEST(FileReader, FailedOpenNamesTheFileAndTheProblem) {
    support::TempDir dir;
    // One reader is reused. It starts open on "present", so each refusal must also reset size() to
    // 0.
    Morv::FileReader reader(dir.write("present", "x").string());
    // 5000 characters go past the name limits, so open fails with no reason added after the name.
    const std::string longName = (dir / std::string(5000, 'n')).string();
    const std::string directory = dir.path().string();
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (dir / "large").string();
    // Sparse: three gigabytes that take no room on the disk.
    std::filesystem::resize_file(dir.write("large", ""), std::uintmax_t{3} << 30);
    struct Refusal {
        std::string name;
        std::string line;
    };
    const Refusal cases[] = {
        {longName, "Could not open " + longName},
        {directory, "Could not open " + directory + ": not a regular file"},
        {fifo, "Could not open " + fifo + ": not a regular file"},
        {large, large + " is too large: 3221225472 bytes, at most 33554432 allowed"},
        {"", "Could not open a file without a name"},
    };
    for (const Refusal& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(reader.open(c.name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line + "\n");
        EXPECT_EQ(reader.size(), 0);
    }
}

TEST(FileReaderDeathTest, MissingFileEndsTheProcessWithStatusOne) {
    // An empty pattern matches any output, so only the exit status 1 is checked.
    EXPECT_EXIT(Morv::FileReader("no-such-file.quarn"), testing::ExitedWithCode(1), "");
}

}  // namespace
