/*
 * Picks the mouse driver's pixel rows per text row, asking DOS for its version only above 43 rows.
 */
#include "toolkit/screen_geometry.hpp"

#include "toolkit/files_timing.hpp"

namespace toolkit {
namespace {

constexpr int kCompressedRowsAbove = 43;
constexpr int16_t kDosWithCompressedRows = 1000;

}  // namespace

int MenuRowPixels(int rows) {
  return rows > kCompressedRowsAbove && DosVersion() == kDosWithCompressedRows ? kCompressedRowPixels : kCellPixels;
}

}  // namespace toolkit
