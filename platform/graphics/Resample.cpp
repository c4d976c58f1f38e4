// The area filter: each axis is cut into the spans the new pixels cover, as lists of (source index,
// weight) whose weights add up to one; a pixel's value is the sum over the two lists' product. The
// source is read once into plain RGB values, so palettes and pixel formats cost nothing per pixel.
#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace {
struct TTap {
    int Index;
    double Weight;
};

// For each of `to` new pixels, the old pixels (of `from`) it covers and by how much.
std::vector<std::vector<TTap>> Spans(int from, int to) {
    std::vector<std::vector<TTap>> spans(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = std::min((i + 1) * step, static_cast<double>(from));
        for (int s = static_cast<int>(begin); s < from && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            if (covered > 1e-9) spans[static_cast<std::size_t>(i)].push_back({s, covered / (end - begin)});
        }
    }
    return spans;
}
} // namespace

TBitmap ResampleArea(const TBitmap& source, int width, int height, std::optional<TColor> key) {
    assert(width >= 1 && height >= 1 && !source.Empty());
    const int sw = source.Width();
    const int sh = source.Height();
    std::vector<TColor> colours(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) +
                    static_cast<std::size_t>(x)] = ColorToRGB(source.Pixels(x, y));
        }
    }
    const bool keyed = key.has_value();
    const TColor keyRgb = keyed ? ColorToRGB(*key) : TColor{0};
    const auto columns = Spans(sw, width);
    const auto rows = Spans(sh, height);
    TBitmap result(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, covered = 0, onKey = 0;
            for (const TTap& row : rows[static_cast<std::size_t>(y)]) {
                const TColor* line =
                    &colours[static_cast<std::size_t>(row.Index) * static_cast<std::size_t>(sw)];
                for (const TTap& column : columns[static_cast<std::size_t>(x)]) {
                    const double w = row.Weight * column.Weight;
                    const TColor c = line[column.Index];
                    if (keyed && c == keyRgb) {
                        onKey += w;
                        continue;
                    }
                    r += w * GetRValue(c);
                    g += w * GetGValue(c);
                    b += w * GetBValue(c);
                    covered += w;
                }
            }
            if (keyed && (onKey >= 0.5 || covered <= 0)) {
                result.SetPixels(x, y, keyRgb);
                continue;
            }
            auto channel = [covered](double sum) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(sum / covered), 0L, 255L));
            };
            result.SetPixels(x, y, RGB(channel(r), channel(g), channel(b)));
        }
    }
    return result;
}
