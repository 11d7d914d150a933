/*
 * Converts 8-bit colours to and from hue/saturation/value and to and from hexadecimal text; the
 * two helpers turn unit values into bytes and read single hex digits.
 */
#include "viewkit/CColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace scorchwire::gui {

namespace {
uint8_t toByte(double unit)
{
    // Clamps before rounding: 0.5 gives 128 and 1.2 gives 255.
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

void CColor::toHSV(double& hue, double& saturation, double& value) const
{
    const double r = normRed(), g = normGreen(), b = normBlue();
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double delta = maxC - minC;
    value = maxC;
    saturation = maxC > 0 ? delta / maxC : 0;
    // Zero spread means grey, and its hue is set to 0. Otherwise the sector follows the largest
    // channel, and for red the +6 inside fmod keeps the angle positive: (255,0,128) gives about
    // 330.
    if (delta <= 0)
        hue = 0;
    else if (maxC == r)
        hue = 60 * std::fmod((g - b) / delta + 6, 6);
    else if (maxC == g)
        hue = 60 * ((b - r) / delta + 2);
    else
        hue = 60 * ((r - g) / delta + 4);
}

void CColor::fromHSV(double hue, double saturation, double value)
{
    hue = std::fmod(hue, 360.0);
    if (hue < 0)
        hue += 360.0;
    saturation = std::clamp(saturation, 0.0, 1.0);
    value = std::clamp(value, 0.0, 1.0);
    const double chroma = value * saturation;
    const double sector = hue / 60.0;
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    // Truncating hue/60 picks one of six 60-degree sectors, and hues from 300 up to 360 fall to
    // default. Example: hue 120 gives sector 2 and x 0, so green alone carries the chroma.
    switch (static_cast<int>(sector))
    {
        case 0: r = chroma; g = x; break;
        case 1: r = x; g = chroma; break;
        case 2: g = chroma; b = x; break;
        case 3: g = x; b = chroma; break;
        case 4: r = x; b = chroma; break;
        default: r = chroma; b = x; break;
    }
    const double m = value - chroma;
    red = toByte(r + m);
    green = toByte(g + m);
    blue = toByte(b + m);
}

std::string colorToHexString(const CColor& color)
{
    char text[10];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x%02x", color.red, color.green, color.blue, color.alpha);
    return text;
}

bool parseHexColor(const std::string& text, CColor& color)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    // Walks the digit pairs after '#': three pairs for the 7-character form and four for the
    // 9-character form. The preset alpha of 255 stays when only three pairs are given.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
    {
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    color = CColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

} // namespace scorchwire::gui
