#pragma once
// A table of values stored row by row, which only grows: what lies beyond a grid's counts is kept, so that
// it shows again when the counts grow back.

#include "platform/rtl/HugePageAllocator.h"
#include "platform/rtl/Types.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class T>
class TCellStore {
public:
    Integer Rows() const { return rows_; }
    Integer Cols() const { return cols_; }
    bool Contains(Integer ACol, Integer ARow) const { return ACol >= 0 && ARow >= 0 && ACol < cols_ && ARow < rows_; }

    // Grows the table to at least ARows x ACols.
    void Extend(Integer ACols, Integer ARows)
    {
        if (ACols > cols_) {
            TCells wider(static_cast<size_t>(rows_) * ACols);
            for (Integer r = 0; r < rows_; ++r) {
                std::move(RowBegin(r), RowBegin(r) + cols_, wider.begin() + static_cast<ptrdiff_t>(r) * ACols);
            }
            cells_.swap(wider);
            cols_ = ACols;
        }
        if (ARows > rows_) {
            // Room for a few more rows than asked, so that adding rows one at a time seldom moves the table.
            const size_t needed = static_cast<size_t>(ARows) * cols_;
            if (needed > cells_.capacity()) cells_.reserve(std::max(needed + needed / 16, cells_.capacity() * 3 / 2));
            cells_.resize(needed);
            rows_ = ARows;
        }
    }

    // Drops the columns from ACols on; only for columns that hold nothing worth keeping.
    void TruncateCols(Integer ACols)
    {
        TCells narrower(static_cast<size_t>(rows_) * ACols);
        for (Integer r = 0; r < rows_; ++r) {
            std::move(RowBegin(r), RowBegin(r) + ACols, narrower.begin() + static_cast<ptrdiff_t>(r) * ACols);
        }
        cells_.swap(narrower);
        cols_ = ACols;
    }

    T& At(Integer ACol, Integer ARow) { return cells_[Offset(ACol, ARow)]; }
    const T& At(Integer ACol, Integer ARow) const { return cells_[Offset(ACol, ARow)]; }

    // Moves row (column) From so that it ends at To; those between shift by one.
    void MoveRow(Integer From, Integer To)
    {
        const auto lo = RowBegin(std::min(From, To));
        const auto hi = RowBegin(std::max(From, To) + 1);
        if (From < To) {
            std::rotate(lo, lo + cols_, hi);
        } else {
            std::rotate(lo, hi - cols_, hi);
        }
    }
    void MoveCol(Integer From, Integer To)
    {
        for (Integer r = 0; r < rows_; ++r) {
            const auto row = RowBegin(r);
            const auto lo = row + std::min(From, To);
            const auto hi = row + std::max(From, To) + 1;
            if (From < To) {
                std::rotate(lo, lo + 1, hi);
            } else {
                std::rotate(lo, hi - 1, hi);
            }
        }
    }
    void CopyRow(Integer From, Integer To) { std::copy(RowBegin(From), RowBegin(From) + cols_, RowBegin(To)); }

private:
    size_t Offset(Integer ACol, Integer ARow) const { return static_cast<size_t>(ARow) * cols_ + ACol; }
    using TCells = std::vector<T, THugePageAllocator<T>>;

    typename TCells::iterator RowBegin(Integer ARow) { return cells_.begin() + static_cast<ptrdiff_t>(ARow) * cols_; }

    TCells cells_;
    Integer rows_ = 0;
    Integer cols_ = 0;
};
