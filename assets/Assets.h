// Lookup of the files compiled into the program (pictures, form descriptions) by their file name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The bytes of the embedded file `name`, its path relative to assets/ ("piece1.bmp"); nothing
// when no such file was embedded. The bytes live as long as the program.
std::optional<std::span<const std::uint8_t>> FindAsset(std::string_view name);

// The names of every embedded file, in byte order.
std::vector<std::string_view> AssetNames();
