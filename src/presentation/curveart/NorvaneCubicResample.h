#pragma once

// High-quality picture scaling for the still background: cubic resampling with the Mitchell–Netravali
// filter (B = C = 1/3), which is sharper than bilinear filtering and rings far less than Catmull–Rom.
// Downscaling widens the filter with the scale so that fine detail averages instead of aliasing.
//
// Pure functions on QImage; any thread (the curve art's worker calls them). Cost: proportional to the
// output size times the filter's taps (4 when enlarging, 4 / scale when shrinking, at most 8 since a
// picture shrunk below half is first reduced by area averaging).

#include <QImage>
#include <QSize>

namespace quillon {

// Mitchell–Netravali weight at distance X (in source pixels).
double MitchellCubicWeight(double X);

// Source scaled by (ScaleX, ScaleY) and moved by (OffsetX, OffsetY), cut to Size: output pixel (x, y)
// takes the source around ((x + 0.5 − OffsetX) / ScaleX − 0.5, likewise for y), edges repeated.
// Premultiplied ARGB out; a null image for an empty source, size or scale.
QImage ResampleCubic(const QImage& Source, QSize Size, double ScaleX, double ScaleY, double OffsetX, double OffsetY);

// The whole source scaled to Size.
QImage ScaleImageCubic(const QImage& Source, QSize Size);

// The source scaled by one factor so that it covers Size (the larger of the two ratios), centred, the
// long side cut: what the still background shows for a chosen picture.
QImage CubicCoverImage(const QImage& Source, QSize Size);

}  // namespace quillon
