// Built natively and for Windows; under Wine the smooth background is also
// checked against GDI's own gradient, pixel by pixel.
#include "raster/smooth_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drawing/smooth_surface.h"
#include "figure/background.h"
#ifdef _WIN32
#include "drawing/gdi_surface.h"
#endif

constexpr std::uint32_t kUntouched = 0xDEADBEEFu;

// A pixel takes the mesh when its corner, where GDI samples it, lies in a triangle (on an edge
// counts) and inside the clip; triangles that name a vertex past the count, or have no area,
// are left out. Corners between pixels, above and below the first and last rows, flat tops;
// odd sizes, a clip inside, one past the buffer.
TEST(SmoothFill, FillsThePixelsWhoseCornerLiesInside) {
  const std::tuple<int, int, SurfaceRect, std::vector<StrokePoint>, int> cases[] = {
      {20, 20, {0, 0, 20, 20}, {{3.5, 2.5}, {15.2, 9.7}, {2.2, 16.5}}, 3},
      {20, 20, {0, 0, 20, 20}, {{10.0, 4.0}, {17.3, 13.4}, {1.6, 11.8}}, 3},
      {20, 20, {0, 0, 20, 20}, {{2.5, 5.5}, {16.5, 5.5}, {9.5, 18.99}}, 3},
      {20, 20, {0, 0, 20, 20}, {{4.0, 0.01}, {12.0, 8.0}, {3.0, 7.0}}, 3},
      {37, 23, {0, 0, 37, 23}, {{0, 0}, {37, 0}, {37, 23}, {0, 23}}, 4},
      {64, 40, {5, 3, 50, 39}, {{0, 0}, {64, 0}, {64, 40}, {0, 40}}, 4},
      {8, 8, {-4, -4, 20, 20}, {{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 4},
      {16, 16, {0, 0, 16, 16}, {{0, 0}, {16, 0}, {16, 16}, {0, 16}}, 2}}; // vertex 2 missing
  const MeshVertex white{0, 0, 0xFF00, 0xFF00, 0xFF00, 0};
  const MeshVertex vertices[4] = {white, white, white, white};
  const MeshTriangle triangles[] = {{0, 1, 2}, {0, 2, 3}, {0, 2, 0}}; // the last has no area
  for (const auto &[width, height, clip, corners, vertexCount] : cases) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kUntouched);
    PixelBuffer buffer{pixels.data(), width, height, width};
    FillMesh(buffer, clip, corners.data(), vertices, vertexCount, triangles,
             corners.size() == 3 ? 1 : 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        bool inside = false;
        for (std::size_t t = 0; t + 2 < corners.size() && vertexCount == int(corners.size()); ++t) {
          const StrokePoint p[3] = {corners[0], corners[t + 1], corners[t + 2]};
          bool left = false, right = false; // of some edge
          for (int e = 0; e < 3; ++e) {
            const StrokePoint a = p[e], b = p[(e + 1) % 3];
            const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            left |= cross > 1e-9, right |= cross < -1e-9;
          }
          inside |= !(left && right);
        }
        inside &= x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ASSERT_EQ(pixels[static_cast<std::size_t>(y) * width + x], inside ? 0xFFFFFFu : kUntouched)
            << x << "," << y << " in " << width << "x" << height << " from " << corners[0].x << ","
            << corners[0].y;
      }
  }
}

#ifdef _WIN32
// The background painted smooth is GDI's gradient within one step of each
// channel, at odd and large sizes and in colours of every walk.
TEST(SmoothFill, PaintsTheBackgroundAsGdiDoes) {
  const std::pair<int, int> sizes[] = {{37, 23}, {640, 480}, {3840, 2160}};
  for (const auto &[width, height] : sizes) {
    const BITMAPINFO info{{sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0},
                          {}};
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(bitmap && bits && SelectObject(dc, bitmap));
    GdiSurface gdi(nullptr, dc);
    gdi.fallbackClient = {0, 0, width, height};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kUntouched);
    PixelBuffer buffer{pixels.data(), width, height, width};
    SmoothMemory memory;
    memory.dirty.Resize(width, height);
    SmoothSurface smooth(buffer, memory);
    SetBackgroundRanges(cornerWalker, edgeWalker, centerWalker);
    int worst = 0;
    for (int picture = 0; picture < 5; ++picture) {
      PaintBackground(gdi);
      PaintBackground(smooth, false); // the same colours
      GdiFlush();
      const auto *painted = static_cast<const std::uint32_t *>(bits);
      for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {0, 8, 16})
          worst = std::max(worst, std::abs(int((painted[i] >> shift) & 0xFF) -
                                           int((pixels[i] >> shift) & 0xFF)));
    }
    EXPECT_LE(worst, 1) << width << "x" << height;
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}
#endif
