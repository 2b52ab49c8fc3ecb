// Checks the screenshot of the program's main window: a PNG file that the reference decoder reads, with
// a caption bar above a painted client area and more than one colour in all. Exit status 0 when it passes.

#include <png.h>

#include <cstdio>
#include <set>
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
    // The right end of the caption bar holds no text; a new surface that nobody painted is black.
    const unsigned caption = image.Pixel(image.Width - 8, 4);
    const unsigned client = image.Pixel(image.Width / 2, image.Height / 2);
    if (caption == client) return Fail("no caption bar above the client area");
    if (client == 0) return Fail("the client area was not painted");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <screenshot.png>\n", argv[0]);
        return 2;
    }
    TImage image;
    return Read(argv[1], image) && Check(image) ? 0 : 1;
}
