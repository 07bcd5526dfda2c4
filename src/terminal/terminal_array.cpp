/*
 * Implements the plane as one heap block of rows, each padded to whole 4-byte words. head_ maps a
 * logical row to its physical row, which lets a whole-plane scroll turn the ring instead of
 * copying rows. Every cell that comes in or is cleared gets default_ through FillCells. Resize
 * builds a fresh block in logical order, copies what fits, and takes that block over with head_
 * back at 0.
 */
#include "terminal_array.h"

#include <algorithm>
#include <cstdlib>

namespace terminal {

namespace {

// Any size other than 1, 2 or 4 becomes 1, so GetItem and SetItem only ever see these three sizes.
int ValidItemSize(int itemSize) {
  return (itemSize == 1 || itemSize == 2 || itemSize == 4) ? itemSize : 1;
}

// Rows fill whole 4-byte words, so clearing a row fills words.
int PaddedRowLength(int itemSize, int cols) {
  // With one-byte cells, 81 columns pad to 84 cells: four cells per word gives (81 + 3) / 4 * 4.
  // With four-byte cells the length is the column count itself.
  const int cellsPerWord = 4 / itemSize;
  return (cols + cellsPerWord - 1) / cellsPerWord * cellsPerWord;
}

}  // namespace

TadTerminalArray::TadTerminalArray(int itemSize, int rows, int cols)
    : itemSize_(ValidItemSize(itemSize)) {
  Resize(rows, cols);
}

void TadTerminalArray::FillCells(std::uint8_t* cell, int count) const {
  if (count <= 0) return;
  if (itemSize_ == 1) {
    // For one-byte cells, only the low byte of the default is used.
    std::memset(cell, static_cast<int>(default_ & 0xFF), static_cast<std::size_t>(count));
    return;
  }
  // The first cell, then copies of what is filled so far, doubling each time: a whole plane is
  // filled in a few block copies (planes are rebuilt and cleared often).
  const auto narrow = static_cast<std::uint16_t>(default_);
  // A two-byte cell copies the narrowed value, which is the low 16 bits whatever the byte order.
  // For 5 four-byte cells (20 bytes), the doubling loop copies 4, then 8, then the last 4 bytes.
  std::memcpy(cell, itemSize_ == 2 ? static_cast<const void*>(&narrow) : &default_, itemSize_);
  const std::size_t total = static_cast<std::size_t>(count) * itemSize_;
  for (std::size_t done = itemSize_; done < total; done *= 2) {
    std::memcpy(cell + done, cell, std::min(done, total - done));
  }
}

void TadTerminalArray::Resize(int rows, int cols) {
  // The column count is always stored and the plane rebuilt, even when the padded row length
  // stays, so that no stale cells remain beyond a shrunk last column.
  if (rows == rows_ && cols == cols_) return;
  // The constructor's own Resize(0, 0) returns at once, so this temporary owns no block until one
  // is allocated below.
  TadTerminalArray resized(itemSize_, 0, 0);
  resized.rows_ = rows;
  resized.cols_ = cols;
  resized.rowLength_ = PaddedRowLength(itemSize_, cols);
  resized.rowBytes_ = static_cast<std::size_t>(resized.rowLength_) * itemSize_;
  resized.default_ = default_;
  resized.block_ = std::make_unique<std::uint8_t[]>(resized.rowBytes_ * rows);
  // The whole new block is filled first. Rows and columns that the copy below does not reach keep
  // the default.
  resized.FillRows(0, rows - 1);
  const int keepRows = std::min(rows_, rows);
  const std::size_t keepBytes = static_cast<std::size_t>(std::min(cols_, cols)) * itemSize_;
  // Rows are copied bottom-aligned. Going from 200 rows to 100 keeps old rows 100..199 as new rows
  // 0..99, and only the narrower of the two widths is copied.
  for (int i = 1; i <= keepRows; ++i) {
    std::memcpy(resized.RowPtr(rows - i), RowPtr(rows_ - i), keepBytes);
  }
  rows_ = rows;
  cols_ = cols;
  rowLength_ = resized.rowLength_;
  rowBytes_ = resized.rowBytes_;
  // The new block is in logical order, so the ring restarts at physical row 0.
  head_ = 0;
  block_ = std::move(resized.block_);
}

void TadTerminalArray::MoveRow(int from, int to) {
  // Only the used columns are copied; the padding cells of the target row stay as they were.
  std::memcpy(RowPtr(to), RowPtr(from), static_cast<std::size_t>(cols_) * itemSize_);
}

void TadTerminalArray::Scroll(int count, int firstRow, int lastRow) {
  if (count == 0 || firstRow > lastRow) return;
  const int span = lastRow - firstRow + 1;
  // A shift that covers the whole range moves nothing and clears every row in it.
  if (std::abs(count) >= span) {
    FillRows(firstRow, lastRow);
    return;
  }
  if (firstRow == 0 && lastRow == rows_ - 1) {
    // The whole plane: turn the ring instead of moving every row.
    head_ = (head_ + count + rows_) % rows_;
    if (count > 0) {
      FillRows(rows_ - count, rows_ - 1);
    } else {
      FillRows(0, -count - 1);
    }
    return;
  }
  if (count > 0) {
    // Moving up copies top-down, so each source row is read before it is overwritten. On rows 2..5
    // with count 2, rows 2 and 3 take rows 4 and 5, and then rows 4 and 5 are cleared.
    for (int r = firstRow; r + count <= lastRow; ++r) MoveRow(r + count, r);
    FillRows(lastRow - count + 1, lastRow);
  } else {
    // Moving down copies bottom-up. On rows 2..5 with count -1, rows 5, 4 and 3 take rows 4, 3 and
    // 2, and then row 2 is cleared.
    for (int r = lastRow; r + count >= firstRow; --r) MoveRow(r + count, r);
    FillRows(firstRow, firstRow - count - 1);
  }
}

void TadTerminalArray::Insert(int n, int row, int col) {
  // With 10 columns, col 7 and n 5, n becomes 3: nothing is moved and cells 7..9 are cleared. The
  // source and target overlap, hence memmove.
  n = std::min(n, cols_ - col);
  if (n <= 0 || col < 0) return;
  auto* cells = static_cast<std::uint8_t*>(RowPtr(row));
  std::memmove(cells + (col + n) * itemSize_, cells + col * itemSize_,
               static_cast<std::size_t>(cols_ - col - n) * itemSize_);
  FillCells(cells + col * itemSize_, n);
}

void TadTerminalArray::Delete(int n, int row, int col) {
  n = std::min(n, cols_ - col);
  if (n <= 0 || col < 0) return;
  auto* cells = static_cast<std::uint8_t*>(RowPtr(row));
  std::memmove(cells + col * itemSize_, cells + (col + n) * itemSize_,
               static_cast<std::size_t>(cols_ - col - n) * itemSize_);
  // The n cells freed at the end of the row get the default.
  FillCells(cells + (cols_ - n) * itemSize_, n);
}

// Each cell goes through GetItem and SetItem, so only the used columns are compared, and values
// compare at the plane's cell width.
void TadTerminalArray::Replace(std::uint32_t oldValue, std::uint32_t newValue) {
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (GetItem(r, c) == oldValue) SetItem(r, c, newValue);
    }
  }
}

void TadTerminalArray::Fill(int row, int firstCol, int lastCol) {
  firstCol = std::max(firstCol, 0);
  lastCol = std::min(lastCol, cols_ - 1);
  if (firstCol > lastCol) return;
  FillCells(static_cast<std::uint8_t*>(RowPtr(row)) + firstCol * itemSize_,
            lastCol - firstCol + 1);
}

void TadTerminalArray::FillRows(int firstRow, int lastRow) {
  // Whole padded rows are filled, padding included. Rows outside 0..rows_-1 are skipped.
  for (int r = std::max(firstRow, 0); r <= lastRow && r < rows_; ++r) {
    FillCells(static_cast<std::uint8_t*>(RowPtr(r)), rowLength_);
  }
}

std::uint32_t TadTerminalArray::GetItem(int row, int col) const {
  const auto* cell = static_cast<const std::uint8_t*>(RowPtr(row)) + col * itemSize_;
  // Two-byte cells are widened to 32 bits. The default branch serves four-byte cells, the only
  // size left.
  switch (itemSize_) {
    case 1:
      return *cell;
    case 2: {
      std::uint16_t value;
      std::memcpy(&value, cell, 2);
      return value;
    }
    default: {
      std::uint32_t value;
      std::memcpy(&value, cell, 4);
      return value;
    }
  }
}

void TadTerminalArray::SetItem(int row, int col, std::uint32_t value) {
  auto* cell = static_cast<std::uint8_t*>(RowPtr(row)) + col * itemSize_;
  switch (itemSize_) {
    case 1:
      *cell = static_cast<std::uint8_t>(value);
      break;
    case 2: {
      const auto narrow = static_cast<std::uint16_t>(value);
      std::memcpy(cell, &narrow, 2);
      break;
    }
    default:
      std::memcpy(cell, &value, 4);
      break;
  }
}

}  // namespace terminal
