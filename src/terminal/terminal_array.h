#pragma once
// TadTerminalArray: one plane of the terminal buffer, a rows x columns grid of cells of 1, 2 or 4
// bytes (any other size gives 1). Each row is contiguous and padded to whole 4-byte words. Rows
// are kept as a ring, so scrolling the whole plane moves no cells: it turns the ring and clears
// the rows that came in.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace terminal {

class TadTerminalArray {
 public:
  TadTerminalArray(int itemSize, int rows, int cols);

  int ItemSize() const { return itemSize_; }
  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }
  int RowLength() const { return rowLength_; }  // cells per row in memory
  std::uint32_t DefaultValue() const { return default_; }
  void SetDefaultValue(std::uint32_t value) { default_ = value; }

  // Keeps the bottom rows (the newest) and the left columns that fit; new cells get the default.
  void Resize(int rows, int cols);
  // count > 0 moves rows firstRow..lastRow up by count, count < 0 down; rows coming in get the
  // default, all of them when |count| covers the range.
  void Scroll(int count, int firstRow, int lastRow);
  // Inserts n default cells at col, the cells beyond the last column being lost; Delete is the
  // reverse. n is cut to the cells from col to the end of the row.
  void Insert(int n, int row, int col);
  void Delete(int n, int row, int col);
  // Every cell of the whole plane equal to oldValue becomes newValue.
  void Replace(std::uint32_t oldValue, std::uint32_t newValue);
  // Cells firstCol..lastCol of a row get the default.
  void Fill(int row, int firstCol, int lastCol);
  void FillRows(int firstRow, int lastRow);

  // Address of a row's first cell; rows never straddle the ring, so the whole row follows it.
  void* RowPtr(int row) { return block_.get() + PhysicalRow(row) * rowBytes_; }
  const void* RowPtr(int row) const { return block_.get() + PhysicalRow(row) * rowBytes_; }
  template <typename T>
  T* Row(int row) {
    return static_cast<T*>(RowPtr(row));
  }
  template <typename T>
  const T* Row(int row) const {
    return static_cast<const T*>(RowPtr(row));
  }
  std::uint32_t GetItem(int row, int col) const;
  void SetItem(int row, int col, std::uint32_t value);

 private:
  std::size_t PhysicalRow(int row) const {
    const int p = head_ + row;
    return static_cast<std::size_t>(p >= rows_ ? p - rows_ : p);
  }
  void FillCells(std::uint8_t* cell, int count) const;
  void MoveRow(int from, int to);

  int itemSize_;
  int rows_ = 0;
  int cols_ = 0;
  int rowLength_ = 0;
  std::size_t rowBytes_ = 0;
  int head_ = 0;  // physical row of row 0
  std::uint32_t default_ = 0;
  std::unique_ptr<std::uint8_t[]> block_;
};

}  // namespace terminal
