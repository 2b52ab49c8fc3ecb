/*
 * Keeps a set as a bitset indexed by the ordinal value itself, so that union, intersection and
 * difference are plain bit operations. Elements enter and leave through << and >>, which check the
 * range first, as Contains does. The operators combine the bits of sets built that way, so bits
 * below MinEl stay clear throughout.
 */
#pragma once
// Pascal-style sets of ordinal values (enumerations or small integers) between MinEl and MaxEl, at most
// 0..255: typedef Set<TFontStyle, fsBold, fsStrikeOut> TFontStyles.

#include <bitset>
#include <initializer_list>

// MinEl does not shift the index: a Set<T, 3, 5> holds six bits, of which 0 to 2 are never set.
template <class T, int MinEl, int MaxEl>
class Set {
    static_assert(0 <= MinEl && MinEl <= MaxEl && MaxEl <= 255, "set elements must lie in 0..255");

public:
    using Element = T;
    static constexpr int Min = MinEl;
    static constexpr int Max = MaxEl;

    Set() = default;
    Set(std::initializer_list<T> elements)
    {
        for (T e : elements) *this << e;
    }

    // Adds (<<) or removes (>>) an element; values outside MinEl..MaxEl are ignored.
    Set& operator<<(T e)
    {
        if (InRange(e)) bits_.set(static_cast<int>(e));
        return *this;
    }
    Set& operator>>(T e)
    {
        if (InRange(e)) bits_.reset(static_cast<int>(e));
        return *this;
    }
    // The range check must come first, as bitset::test throws for a position beyond the last bit.
    bool Contains(T e) const { return InRange(e) && bits_.test(static_cast<int>(e)); }
    bool Empty() const { return bits_.none(); }
    void Clear() { bits_.reset(); }

    Set operator+(const Set& other) const { return Set(bits_ | other.bits_); }
    Set operator*(const Set& other) const { return Set(bits_ & other.bits_); }
    Set operator-(const Set& other) const { return Set(bits_ & ~other.bits_); }
    Set& operator+=(const Set& other) { return *this = *this + other; }
    Set& operator*=(const Set& other) { return *this = *this * other; }
    Set& operator-=(const Set& other) { return *this = *this - other; }
    bool operator==(const Set& other) const { return bits_ == other.bits_; }

private:
    // Takes the bits unchecked, hence private; the operators above pass only combinations of valid
    // sets.
    explicit Set(const std::bitset<MaxEl + 1>& bits) : bits_(bits) {}
    static bool InRange(T e) { return static_cast<int>(e) >= MinEl && static_cast<int>(e) <= MaxEl; }

    std::bitset<MaxEl + 1> bits_;
};
