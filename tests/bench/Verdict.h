#pragma once
// The word that ends each line a benchmark prints about one of its goals; scripts/bench lists these lines.
// A benchmark that misses a goal exits with a non-zero code.

inline const char* Verdict(bool Met)
{
    return Met ? "met" : "MISSED";
}
