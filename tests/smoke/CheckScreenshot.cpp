// Checks the screenshot of a window: a PNG file that the reference decoder reads, with a caption bar above a
// painted client area and more than one colour in all. A probe file adds rectangles of the client area that
// must hold a pixel of a colour, or none of it:
//   client <width> <height>
//   holds|lacks <left> <top> <width> <height> <RRGGBB> <what it shows>
// Exit status 0 when it passes.

#include <png.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TImage {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;

    unsigned Pixel(int x, int y) const
    {
        const unsigned char* p = &Rgb[(static_cast<size_t>(y) * Width + x) * 3];
        return p[0] << 16 | p[1] << 8 | p[2];
    }
};

bool Read(const char* fileName, TImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, fileName)) {
        std::fprintf(stderr, "%s: %s\n", fileName, png.message);
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    image.Width = static_cast<int>(png.width);
    image.Height = static_cast<int>(png.height);
    image.Rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.Rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", fileName, png.message);
        return false;
    }
    return true;
}

bool Fail(const char* reason)
{
    std::fprintf(stderr, "screenshot check failed: %s\n", reason);
    return false;
}

bool Check(const TImage& image)
{
    if (image.Width < 100 || image.Height < 60) return Fail("the window is too small");
    std::set<unsigned> colours;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) colours.insert(image.Pixel(x, y));
    }
    std::printf("screenshot %d x %d, %zu colours\n", image.Width, image.Height, colours.size());
    if (colours.size() < 2) return Fail("one colour only");
    // The right end of the caption bar holds no text; a new surface that nobody painted is black, while text
    // across the middle leaves some other colour in a block there.
    const unsigned caption = image.Pixel(image.Width - 8, 4);
    const unsigned client = image.Pixel(image.Width / 2, image.Height / 2);
    if (caption == client) return Fail("no caption bar above the client area");
    bool painted = false;
    for (int y = image.Height / 2 - 4; y <= image.Height / 2 + 4; ++y) {
        for (int x = image.Width / 2 - 4; x <= image.Width / 2 + 4; ++x) painted |= image.Pixel(x, y) != 0;
    }
    if (!painted) return Fail("the client area was not painted");
    return true;
}

bool HoldsColour(const TImage& image, int left, int top, int width, int height, unsigned colour)
{
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (image.Pixel(x, y) == colour) return true;
        }
    }
    return false;
}

// One probe line; the client area lies at the bottom of the picture, under the caption bar.
bool CheckProbe(const TImage& image, const std::string& line, int clientTop)
{
    std::istringstream in(line);
    std::string kind, what;
    int left = 0, top = 0, width = 0, height = 0;
    unsigned colour = 0;
    if (!(in >> kind >> left >> top >> width >> height >> std::hex >> colour) || (kind != "holds" && kind != "lacks")) {
        std::fprintf(stderr, "bad probe: %s\n", line.c_str());
        return false;
    }
    std::getline(in >> std::ws, what);
    top += clientTop;
    if (left < 0 || top < clientTop || width <= 0 || height <= 0 || left + width > image.Width ||
        top + height > image.Height) {
        std::fprintf(stderr, "probe outside the client area: %s\n", what.c_str());
        return false;
    }
    if (HoldsColour(image, left, top, width, height, colour) != (kind == "holds")) {
        std::fprintf(stderr, "screenshot check failed: %s (%s %06X at %d,%d %dx%d)\n", what.c_str(), kind.c_str(),
                     colour, left, top, width, height);
        return false;
    }
    return true;
}

bool CheckProbes(const TImage& image, const char* fileName)
{
    std::ifstream in(fileName);
    std::string client;
    int width = 0, height = 0;
    if (!(in >> client >> width >> height) || client != "client") {
        std::fprintf(stderr, "%s: no client size\n", fileName);
        return false;
    }
    if (width != image.Width || height > image.Height) return Fail("the client area does not fit the picture");
    bool passed = true;
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        passed = CheckProbe(image, line, image.Height - height) && passed;
        ++count;
    }
    std::printf("%d probes\n", count);
    return passed && count > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <screenshot.png> [<probes>]\n", argv[0]);
        return 2;
    }
    TImage image;
    if (!Read(argv[1], image) || !Check(image)) return 1;
    return argc == 2 || CheckProbes(image, argv[2]) ? 0 : 1;
}
