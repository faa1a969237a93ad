#pragma once

#include <QtGlobal>

#include <cstdint>

// The PNG row filters (None, Sub, Up, Average, Paeth), reversed in place.
namespace pngpixels {

uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upperLeft);
// Reverses one row filter in place; `prev` is the previous row after reconstruction (zeros for the
// first). A filter type other than 1 to 4 leaves the row unchanged.
void unfilterRow(uint8_t* row, const uint8_t* prev, qint64 length, int bytesPerPixel, int filterType);

} // namespace pngpixels
