#pragma once
// In-place quicksort over positions, for lists whose compare functions look at positions or items.

#include "platform/rtl/Types.h"

// Sorts positions L..R. Compare(I, J) compares the entries at I and J; Exchange(I, J) swaps them.
// The scans stay inside L..R, so an inconsistent Compare leaves the order unspecified but never reads
// outside the list; the smaller part is sorted by recursion, keeping the depth logarithmic.
template <class Compare, class Exchange>
void QuickSort(Integer L, Integer R, Compare compare, Exchange exchange)
{
    while (L < R) {
        Integer i = L;
        Integer j = R;
        Integer pivot = L + (R - L) / 2;
        do {
            while (i < R && compare(i, pivot) < 0) ++i;
            while (j > L && compare(j, pivot) > 0) --j;
            if (i <= j) {
                if (i != j) {
                    exchange(i, j);
                    if (pivot == i) {
                        pivot = j;
                    } else if (pivot == j) {
                        pivot = i;
                    }
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            QuickSort(L, j, compare, exchange);
            L = i;
        } else {
            QuickSort(i, R, compare, exchange);
            R = j;
        }
    }
}
