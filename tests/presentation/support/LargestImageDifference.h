#pragma once

// How far two pictures differ: the largest difference of one channel (red, green, blue or alpha)
// at one pixel, 0 … 255; 256 when their sizes differ.

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace quillon::test {

inline int LargestImageDifference(const QImage& A, const QImage& B) {
  if (A.size() != B.size()) return 256;
  int Largest = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb P = A.pixel(x, y), Q = B.pixel(x, y);
      Largest = std::max({Largest, std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)),
                          std::abs(qBlue(P) - qBlue(Q)), std::abs(qAlpha(P) - qAlpha(Q))});
    }
  return Largest;
}

}  // namespace quillon::test
