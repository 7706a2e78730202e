// FNV-1a over raw bytes: the one checksum of the game's state and of its data files. Values go in
// as their bytes in memory, texts with their length first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Digest {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    void add(double v) { add(&v, sizeof v); }
    void add(std::int64_t v) { add(&v, sizeof v); }
    void add(const std::string& text) {
        add(static_cast<std::int64_t>(text.size()));
        add(text.data(), text.size());
    }

    std::uint64_t value = 1469598103934665603ull;
};
